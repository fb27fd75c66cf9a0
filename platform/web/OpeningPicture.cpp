// Run when the web page is built, not on the page: the program opened on the headless backend
// and its first picture painted at the designed scale, written out as the rectangles the form
// filled. The page paints them itself, scaled as the form scales them, on its first frame, long
// before the program's wasm has arrived (js/canvas.js); the program then paints the same picture.
//
//   node opening_picture.js  ->  {"width": W, "height": H, "fills": [[left, top, width, height, rgb], ...]}
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Recorder.h"
#include "app/Unit1.h"
#include "backend.h"

namespace {

struct Fills final : backend::Canvas {
  std::vector<std::string> rows;
  bool text = false;
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override {
    rows.push_back("[" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
                   std::to_string(height) + "," + std::to_string(color) + "]");
  }
  void TextCentered(int, int, int, int, const backend::Text&, const backend::Font&) override { text = true; }
};

}  // namespace

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Fills fills;
    Form1->Paint(fills);
    if (fills.text) {
      std::fputs("opening_picture: the opening picture has text, which the page cannot draw before its font\n",
                 stderr);
      return 1;
    }
    const backend::WindowLook& look = headless::LastWindowLook();
    std::string rows;
    for (const std::string& row : fills.rows) rows += (rows.empty() ? "" : ",") + row;
    std::printf("{\"width\":%d,\"height\":%d,\"fills\":[%s]}\n", look.minClientWidth, look.minClientHeight,
                rows.c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "opening_picture: %s\n", error.what());
    return 1;
  }
}
