// Fonts and colour resolution.
#include "Graphics.h"

#include "Scaling.h"

namespace vcl {

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != clSystemColor) return color;
  switch (color & 0xFF) {
    case 15: return 0xF0F0F0;  // button face
    case 16: return 0xA0A0A0;  // button shadow
    case 20: return 0xFFFFFF;  // button highlight
    default: return clBlack;   // window text and anything else we do not draw with
  }
}

int TFont::Size() const { return -MulDiv(height_, 72, PixelsPerInch); }

void TFont::SetName(const String& name) {
  name_ = name;
  Changed();
}
void TFont::SetColor(TColor color) {
  color_ = color;
  Changed();
}
void TFont::SetHeight(int height) {
  height_ = height;
  Changed();
}
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch, 72)); }
void TFont::SetStyle(TFontStyles style) {
  style_ = style;
  Changed();
}
void TFont::SetCharset(TFontCharset charset) {
  charset_ = charset;
  Changed();
}

void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  color_ = other.color_;
  height_ = other.height_;
  style_ = other.style_;
  charset_ = other.charset_;
}

backend::Font ToBackendFont(const TFont& font) {
  return {font.Name(), font.Height(), (font.Style() & fsBold) != 0, ColorToRGB(font.Color())};
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
