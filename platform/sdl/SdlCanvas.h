// Painting on an SDL window surface: solid rectangles and centred text in fontconfig-matched fonts.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "backend.h"

namespace sdl {

// Opened fonts, looked up by family name through fontconfig. A family the system lacks, or has
// only in a lighter weight than asked, is drawn in the built-in Liberation Sans Bold.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  // Null only if not even the built-in font opens; text is then left out, never an error.
  TTF_Font* Get(const backend::Font& font);

 private:
  using Key = std::tuple<backend::Text, int, bool>;  // family, pixel height, bold
  std::map<Key, TTF_Font*> fonts_;
};

// Rendered captions, kept so that repainting a board does not rasterise text again.
class TextCache {
 public:
  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  SDL_Surface* Get(const backend::Text& text, const backend::Font& font, FontCache& fonts);

 private:
  using Key = std::tuple<backend::Text, backend::Text, int, bool, backend::Rgb>;
  std::map<Key, SDL_Surface*> surfaces_;
};

class SurfaceCanvas final : public backend::Canvas {
 public:
  SurfaceCanvas(SDL_Surface* surface, FontCache& fonts, TextCache& texts)
      : surface_(surface), fonts_(fonts), texts_(texts) {}

  void FillRect(int left, int top, int width, int height, backend::Rgb color) override;
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override;

 private:
  SDL_Surface* surface_;
  FontCache& fonts_;
  TextCache& texts_;
};

}  // namespace sdl
