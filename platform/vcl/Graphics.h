// Colours, fonts and cursors of the form layer.
#pragma once

#include <cstdint>
#include <functional>

#include "../backend.h"
#include "SysUtils.h"

namespace vcl {

// 0x00BBGGRR, or a system colour when the top byte is 0xFF.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBtnHighlight = clSystemColor | 20;

// Resolves a system colour to the classic Windows value; plain colours pass through.
TColor ColorToRGB(TColor color);
constexpr std::uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

enum class TCursor { crDefault, crHandPoint };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// Named apart from the Windows macros of the same meaning, so both can be in scope.
enum class TFontCharset { Default, Ansi };

// A font as the layer stores it: Height in pixels (negative: character height without leading),
// Size in points at PixelsPerInch. Setting one sets the other.
class TFont {
 public:
  static constexpr int PixelsPerInch = 96;

  const String& Name() const { return name_; }
  TColor Color() const { return color_; }
  int Height() const { return height_; }
  int Size() const;
  TFontStyles Style() const { return style_; }
  TFontCharset Charset() const { return charset_; }

  void SetName(const String& name);
  void SetColor(TColor color);
  void SetHeight(int height);
  void SetSize(int points);
  void SetStyle(TFontStyles style);
  void SetCharset(TFontCharset charset);
  // Copies another font's values without telling the owner that this font was customised.
  void Assign(const TFont& other);

  // Called after every change made through a setter; the owning control listens here.
  std::function<void()> OnChange;

 private:
  void Changed();

  String name_ = u"Tahoma";
  TColor color_ = clWindowText;
  int height_ = -11;
  TFontStyles style_ = 0;
  TFontCharset charset_ = TFontCharset::Default;
};

// The font as a backend draws it: its colour resolved, its style reduced to what is drawn.
backend::Font ToBackendFont(const TFont& font);

}  // namespace vcl
