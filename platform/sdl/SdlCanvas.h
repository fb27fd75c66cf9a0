// Painting on an SDL window surface: solid rectangles and centred text.
#pragma once

#include <SDL.h>

#include <map>
#include <tuple>

#include "SdlFonts.h"
#include "backend.h"

namespace sdl {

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
