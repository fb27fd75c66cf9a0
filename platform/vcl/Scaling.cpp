// Scaling a designed form to the screen's DPI.
#include "Scaling.h"

namespace vcl {

int MulDiv(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

TScale::TScale(int screenDpi, int designedDpi)
    : screen_(screenDpi > 0 ? screenDpi : 96), designed_(designedDpi > 0 ? designedDpi : 96) {}

int TScale::Back(int screen) const {
  // Near the exact quotient; Of is monotonic, so a step or two either way finds the last one.
  int designed = static_cast<int>(static_cast<long long>(screen) * designed_ / screen_);
  while (Of(designed) > screen) --designed;
  while (Of(designed + 1) <= screen) ++designed;
  return designed;
}

backend::Font TScale::Of(const backend::Font& designed) const {
  backend::Font scaled = designed;
  scaled.height = Of(designed.height);
  return scaled;
}

void TScaledCanvas::FillRect(int left, int top, int width, int height, backend::Rgb color) {
  const int x = scale_.Of(left), y = scale_.Of(top);
  screen_.FillRect(x, y, scale_.Of(left + width) - x, scale_.Of(top + height) - y, color);
}

void TScaledCanvas::TextCentered(int left, int top, int width, int height, const backend::Text& text,
                                 const backend::Font& font) {
  const int x = scale_.Of(left), y = scale_.Of(top);
  screen_.TextCentered(x, y, scale_.Of(left + width) - x, scale_.Of(top + height) - y, text, scale_.Of(font));
}

}  // namespace vcl
