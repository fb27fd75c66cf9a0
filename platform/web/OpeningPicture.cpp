// Run when the web page is built, not on the page: the program opened on the headless backend
// and its first picture painted at the designed scale, written out as the rectangles the form
// filled. The page paints them itself, scaled as the form scales them, on its first frame, long
// before the program's wasm has arrived (js/canvas.js); the program then paints the same picture.
//
// Then each tile pressed, as a tap on the opening picture presses it: the board captioned with
// that tile lit and held. The page shows that look at once for a press that comes before the
// program, which takes the press over when it arrives and paints the same.
//
//   node opening_picture.js  ->  {"width": W, "height": H, "fills": [[left, top, width, height, rgb], ...],
//                                 "pressed": {"draws": [...], "tiles": [[left, top, width, height, from, to, [...]], ...]}}
//
// A draw is a fill as above, or a text: [left, top, width, height, rgb, "text", font height, bold].
// Pressing tile i paints "draws" with draws[from, to) replaced by that tile's own.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "Recorder.h"
#include "app/Unit1.h"
#include "backend.h"

namespace {

std::string Json(const backend::Text& text) {
  std::string out = "\"";
  for (const char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

struct Draws final : backend::Canvas {
  std::vector<std::string> rows;
  bool text = false;
  static std::string Box(int left, int top, int width, int height, backend::Rgb color) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
           std::to_string(height) + "," + std::to_string(color);
  }
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override {
    rows.push_back("[" + Box(left, top, width, height, color) + "]");
  }
  void TextCentered(int left, int top, int width, int height, const backend::Text& caption,
                    const backend::Font& font) override {
    text = true;
    rows.push_back("[" + Box(left, top, width, height, font.color) + "," + Json(caption) + "," +
                   std::to_string(font.height) + "," + (font.bold ? "1" : "0") + "]");
  }
};

std::string Joined(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string out;
  for (auto row = begin; row != end; ++row) out += (out.empty() ? "" : ",") + *row;
  return "[" + out + "]";
}

Draws Painted() {
  Draws draws;
  Form1->Paint(draws);
  return draws;
}

// Tile i pressed, from the picture at rest: the draws that differ, found as what lies between
// the two pictures' common beginning and common end.
std::string PressedTile(int index, const std::vector<std::string>& atRest) {
  TPanel* tile = Form1->Tiles[index];
  const int x = tile->Left() + tile->Width() / 2, y = tile->Top() + tile->Height() / 2;
  if (Form1->ControlAt(x, y) != tile) throw std::runtime_error("a tile lies under another control");
  Form1->PointerMoved(x, y);
  Form1->ButtonPressed(TMouseButton::mbLeft, x, y);
  const std::vector<std::string> pressed = Painted().rows;
  // Let go off the board, which clicks nothing and leaves the tile unlit.
  Form1->PointerMoved(0, 0);
  Form1->ButtonReleased(TMouseButton::mbLeft, 0, 0);
  size_t from = 0;
  while (from < pressed.size() && from < atRest.size() && pressed[from] == atRest[from]) ++from;
  size_t pressedTo = pressed.size(), to = atRest.size();
  while (pressedTo > from && to > from && pressed[pressedTo - 1] == atRest[to - 1]) --pressedTo, --to;
  return "[" + std::to_string(tile->Left()) + "," + std::to_string(tile->Top()) + "," +
         std::to_string(tile->Width()) + "," + std::to_string(tile->Height()) + "," + std::to_string(from) + "," +
         std::to_string(to) + "," + Joined(pressed.begin() + from, pressed.begin() + pressedTo) + "]";
}

}  // namespace

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    const Draws opening = Painted();
    if (opening.text) {
      std::fputs("opening_picture: the opening picture has text, which the page cannot draw before its font\n",
                 stderr);
      return 1;
    }
    const backend::WindowLook& look = headless::LastWindowLook();
    // The first press captions the board: the picture at rest is then the captioned one, no
    // tile lit.
    PressedTile(0, opening.rows);
    const std::vector<std::string> atRest = Painted().rows;
    std::string tiles;
    for (int index = 0; index < TileCount; ++index) tiles += (index ? "," : "") + PressedTile(index, atRest);
    std::printf("{\"width\":%d,\"height\":%d,\"fills\":%s,\"pressed\":{\"draws\":%s,\"tiles\":[%s]}}\n",
                look.minClientWidth, look.minClientHeight, Joined(opening.rows.begin(), opening.rows.end()).c_str(),
                Joined(atRest.begin(), atRest.end()).c_str(), tiles.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "opening_picture: %s\n", error.what());
    return 1;
  }
}
