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

TPlacement TPlacement::Fitting(int contentWidth, int contentHeight, int areaWidth, int areaHeight) {
  if (contentWidth <= 0 || contentHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return TPlacement();
  // The ratio of the limiting side, kept as a fraction: that side's scaled length is then the
  // area's exactly, and the other side's, rounded, cannot pass the area's.
  const bool widthLimits =
      static_cast<long long>(areaWidth) * contentHeight <= static_cast<long long>(areaHeight) * contentWidth;
  const TScale scale = widthLimits ? TScale(areaWidth, contentWidth) : TScale(areaHeight, contentHeight);
  return TPlacement(scale, (areaWidth - scale.Of(contentWidth)) / 2,
                    (areaHeight - scale.Of(contentHeight)) / 2);
}

void TScaledCanvas::FillRect(int left, int top, int width, int height, backend::Rgb color) {
  const int x = placement_.X(left), y = placement_.Y(top);
  screen_.FillRect(x, y, placement_.X(left + width) - x, placement_.Y(top + height) - y, color);
}

void TScaledCanvas::TextCentered(int left, int top, int width, int height, const backend::Text& text,
                                 const backend::Font& font) {
  const int x = placement_.X(left), y = placement_.Y(top);
  screen_.TextCentered(x, y, placement_.X(left + width) - x, placement_.Y(top + height) - y, text,
                       placement_.Scale().Of(font));
}

}  // namespace vcl
