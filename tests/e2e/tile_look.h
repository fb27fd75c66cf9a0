// How a captioned tile looks: its background colour and its text colour. Captions are
// anti-aliased, so rather than glyphs we check that the interior holds plain background,
// pixels at the text colour, and nothing but blends of the two in between.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board.h"
#include "harness.h"

namespace look {

inline constexpr e2e::Rgb kRed{255, 0, 0};

struct Interior {
  int background = 0;  // exactly the background colour
  int text = 0;        // at (or very near) the text colour
  int blend = 0;       // anti-aliased edges between the two
  int stray = 0;       // anything else: a wrong colour is in there
  e2e::Rgb first_stray;
  int stray_x = 0, stray_y = 0;
};

// Where c sits on the line from bg to fg: 0 at bg, 1 at fg; negative if c is off that line.
inline double blend_position(e2e::Rgb c, e2e::Rgb bg, e2e::Rgb fg, int tolerance = 4) {
  const int d[3] = {fg.r - bg.r, fg.g - bg.g, fg.b - bg.b};
  const int v[3] = {c.r - bg.r, c.g - bg.g, c.b - bg.b};
  int widest = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(d[i]) > std::abs(d[widest])) widest = i;
  double a = static_cast<double>(v[widest]) / d[widest];
  if (a < -0.02 || a > 1.02) return -1;
  for (int i = 0; i < 3; ++i)
    if (std::abs(v[i] - a * d[i]) > tolerance) return -1;
  return std::clamp(a, 0.0, 1.0);
}

// The interior: everything inside the one-pixel bevel.
inline Interior examine(const e2e::Image& img, const board::Tile& t, e2e::Rgb bg, e2e::Rgb fg) {
  Interior in;
  for (int y = t.y + 1; y < t.y + t.height - 1; ++y)
    for (int x = t.x + 1; x < t.x + t.width - 1; ++x) {
      e2e::Rgb c = img.at(x, y);
      if (c == bg) {
        ++in.background;
        continue;
      }
      double a = blend_position(c, bg, fg);
      if (a >= 0.8)
        ++in.text;
      else if (a >= 0)
        ++in.blend;
      else if (in.stray++ == 0) {
        in.first_stray = c;
        in.stray_x = x;
        in.stray_y = y;
      }
    }
  return in;
}

// Background around some text of the given colour, and no other colour. Text and background
// lie on the same blend line whichever is which, so the background must also be the bulk.
inline bool shows_caption(const Interior& in) {
  return in.text > 0 && in.stray == 0 && in.background > in.text + in.blend;
}

inline std::string describe(const Interior& in) {
  std::string s = std::to_string(in.background) + " background, " + std::to_string(in.text) + " text, " +
                  std::to_string(in.blend) + " blended, " + std::to_string(in.stray) + " other";
  if (in.stray)
    s += " (first at (" + std::to_string(in.stray_x) + "," + std::to_string(in.stray_y) +
         ") = " + e2e::to_string(in.first_stray) + ")";
  return s;
}

// Checks one tile against the expected colours; returns an empty string when it matches.
inline std::string mismatch(const e2e::Image& img, const board::Tile& t, e2e::Rgb bg, e2e::Rgb fg) {
  Interior in = examine(img, t, bg, fg);
  if (shows_caption(in)) return {};
  return "tile " + std::to_string(t.index) + " expected " + e2e::to_string(fg) + " text on " +
         e2e::to_string(bg) + ": " + describe(in);
}

}  // namespace look
