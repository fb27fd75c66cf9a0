// Painting with GDI into a memory bitmap: solid rectangles and centred text in Arial-like fonts.
#pragma once

#include <windows.h>

#include <map>
#include <tuple>

#include "backend.h"

namespace win32 {

// Fonts made with CreateFontW, kept for the window's life so a repaint makes none.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  HFONT Get(const backend::Font& font);

 private:
  using Key = std::tuple<backend::Text, int, bool>;  // face, height, bold
  std::map<Key, HFONT> fonts_;
};

class GdiCanvas final : public backend::Canvas {
 public:
  GdiCanvas(HDC dc, FontCache& fonts) : dc_(dc), fonts_(fonts) {}

  void FillRect(int left, int top, int width, int height, backend::Rgb color) override;
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override;

 private:
  HDC dc_;
  FontCache& fonts_;
};

}  // namespace win32
