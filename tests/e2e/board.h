// What the board should look like, written down from the design independently of the
// program's own tables, so a slip in those shows up as a test failure.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

namespace board {

inline constexpr e2e::Rgb kNavy{0, 0, 128};
inline constexpr e2e::Rgb kWhite{255, 255, 255};
inline constexpr e2e::Rgb kHighlight{255, 255, 255};
inline constexpr e2e::Rgb kShadow{160, 160, 160};

inline constexpr int kColumns = 13;
inline constexpr int kRows = 9;
inline constexpr int kPitch = 30;
inline constexpr int kTileSize = 29;
inline constexpr int kMargin = 5;
inline constexpr int kTileCount = 113;
// First pixel past the board on each axis.
inline constexpr int kRight = kMargin + kColumns * kPitch - 1;  // 394
inline constexpr int kBottom = kMargin + kRows * kPitch - 1;    // 274

// The picture shown before anything is spoken: '#' white tile, '.' navy tile, by
// column; a wide tile takes the colour of the first column it covers.
inline constexpr std::array<std::string_view, kRows> kStartPicture = {
    "..#..........", "..#..########", "#####........", "..#..########", "..#..........",
    "#############", ".............", "#############", ".............",
};

struct Tile {
  int index, row, column;
  int x, y, width, height;  // client pixels, bevel included
  int centre_x() const { return x + width / 2; }
  int centre_y() const { return y + height / 2; }
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// How many columns the tile starting at (row, column) covers.
inline int span(int row, int column) {
  if (row == 7 && column == 11) return 2;  // tile 102
  if (row == 8 && column == 9) return 4;   // tile 112
  return 1;
}

// All tiles in index order.
inline std::vector<Tile> tiles() {
  std::vector<Tile> out;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns;) {
      int s = span(r, c);
      out.push_back(Tile{static_cast<int>(out.size()), r, c, kMargin + kPitch * c, kMargin + kPitch * r,
                         kPitch * s - 1, kTileSize});
      c += s;
    }
  return out;
}

// The same, made once for the whole test binary.
inline const std::vector<Tile>& all_tiles() {
  static const std::vector<Tile> t = tiles();
  return t;
}

inline e2e::Rgb start_colour(const Tile& t) { return kStartPicture[t.row][t.column] == '#' ? kWhite : kNavy; }

// What a listener should hear each tile called, in tile order, written down apart from the
// program's tables: a screen reader's name for each.
inline std::vector<std::string> spoken_names() {
  std::vector<std::string> names;
  for (int n = 0; n <= 100; ++n) names.push_back(std::to_string(n));
  names.push_back("1000");
  names.push_back("1000000");
  for (int n = 1; n <= 9; ++n) names.push_back(std::to_string(n) + "-\u0439");
  names.push_back("Homepage");
  return names;
}

}  // namespace board
