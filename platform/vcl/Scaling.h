// A form designed at one DPI shown on a screen of another: its bounds and font heights
// multiplied by screen DPI over designed DPI, rounded as Windows' MulDiv rounds, and the
// screen's pixels taken back to the designed ones for hit testing. Filling a full screen is the
// same multiplication by another ratio, with the form centred.
#pragma once

#include "../backend.h"

namespace vcl {

// Windows' MulDiv: the product rounded to the nearest integer, halves away from zero.
int MulDiv(int number, int numerator, int denominator);

class TScale {
 public:
  TScale() = default;
  // Any ratio of screen pixels to designed ones, of which DPIs are the common case.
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

// Where the designed form lies on the screen: scaled, its designed origin at screen pixel (left,
// top). A window shows the form at its corner; a full screen centres it.
class TPlacement {
 public:
  TPlacement() = default;
  explicit TPlacement(const TScale& scale, int left = 0, int top = 0)
      : scale_(scale), left_(left), top_(top) {}
  // The largest scale at which content of the designed size fits the area whole, keeping its
  // shape, centred in the area. The limiting side fills the area exactly.
  static TPlacement Fitting(int contentWidth, int contentHeight, int areaWidth, int areaHeight);

  const TScale& Scale() const { return scale_; }
  int X(int designed) const { return left_ + scale_.Of(designed); }
  int Y(int designed) const { return top_ + scale_.Of(designed); }
  // The designed position of a screen pixel, as TScale::Back takes it.
  int BackX(int screen) const { return scale_.Back(screen - left_); }
  int BackY(int screen) const { return scale_.Back(screen - top_); }

 private:
  TScale scale_;
  int left_ = 0, top_ = 0;
};

// Paints at the placement: each rectangle from its scaled edges, so that neighbours stay
// neighbours; text at the scaled font height, drawn at that size rather than stretched.
class TScaledCanvas final : public backend::Canvas {
 public:
  TScaledCanvas(backend::Canvas& screen, const TPlacement& placement)
      : screen_(screen), placement_(placement) {}
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override;
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override;

 private:
  backend::Canvas& screen_;
  const TPlacement& placement_;
};

}  // namespace vcl
