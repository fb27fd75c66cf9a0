// A form designed at one DPI shown on a screen of another: its bounds and font heights
// multiplied by screen DPI over designed DPI, rounded as Windows' MulDiv rounds, and the
// screen's pixels taken back to the designed ones for hit testing.
#pragma once

#include "../backend.h"

namespace vcl {

// Windows' MulDiv: the product rounded to the nearest integer, halves away from zero.
int MulDiv(int number, int numerator, int denominator);

class TScale {
 public:
  TScale() = default;
  TScale(int screenDpi, int designedDpi);

  int ScreenDpi() const { return screen_; }
  // A designed length or position on the screen.
  int Of(int designed) const { return MulDiv(designed, screen_, designed_); }
  // A designed font at the height it is drawn on the screen.
  backend::Font Of(const backend::Font& designed) const;
  // The designed position whose scaled place is the last at or before this screen pixel, so that
  // a pixel lies in a scaled control exactly when its designed position lies in the control.
  int Back(int screen) const;

 private:
  int screen_ = 96, designed_ = 96;
};

// Paints at the scale: each rectangle from its scaled edges, so that neighbours stay neighbours;
// text at the scaled font height, drawn at that size rather than stretched.
class TScaledCanvas final : public backend::Canvas {
 public:
  TScaledCanvas(backend::Canvas& screen, const TScale& scale) : screen_(screen), scale_(scale) {}
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override;
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override;

 private:
  backend::Canvas& screen_;
  const TScale& scale_;
};

}  // namespace vcl
