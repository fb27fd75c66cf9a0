// Painting on an SDL window surface: solid rectangles and centred text in the fonts the font
// cache opens.
#include "SdlCanvas.h"

#include <algorithm>
#include <cstddef>

namespace sdl {

namespace {

Uint8 Red(backend::Rgb c) { return c & 0xFF; }
Uint8 Green(backend::Rgb c) { return (c >> 8) & 0xFF; }
Uint8 Blue(backend::Rgb c) { return (c >> 16) & 0xFF; }

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, surface] : surfaces_) SDL_FreeSurface(surface);
}

SDL_Surface* TextCache::Get(const backend::Text& text, const backend::Font& font, FontCache& fonts) {
  const Key key{text, font.name, font.height, font.bold, font.color};
  if (auto it = surfaces_.find(key); it != surfaces_.end()) return it->second;

  TTF_Font* ttf = fonts.Get(font);
  if (!ttf) return nullptr;
  const SDL_Color sdlColor{Red(font.color), Green(font.color), Blue(font.color), 255};
  SDL_Surface* rendered =
      TTF_RenderUNICODE_Blended(ttf, reinterpret_cast<const Uint16*>(text.c_str()), sdlColor);
  if (rendered) surfaces_[key] = rendered;
  return rendered;
}

void SurfaceCanvas::FillRect(int left, int top, int width, int height, backend::Rgb color) {
  const SDL_Rect rect{left, top, width, height};
  const Uint32 pixel = SDL_MapRGB(surface_->format, Red(color), Green(color), Blue(color));
  // SDL_FillRect costs microseconds a call whatever the size, which made most of a board's paint
  // (566 rectangles, most of them one pixel wide); a 32-bit surface's rows are filled directly.
  if (surface_->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface_)) {
    SDL_FillRect(surface_, &rect, pixel);
    return;
  }
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&rect, &surface_->clip_rect, &clipped)) return;
  auto* row =
      static_cast<Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(clipped.y) * surface_->pitch;
  for (int y = 0; y < clipped.h; ++y, row += surface_->pitch) {
    Uint32* first = reinterpret_cast<Uint32*>(row) + clipped.x;
    std::fill(first, first + clipped.w, pixel);
  }
}

void SurfaceCanvas::TextCentered(int left, int top, int width, int height, const backend::Text& text,
                                 const backend::Font& font) {
  SDL_Surface* rendered = texts_.Get(text, font, fonts_);
  if (!rendered) return;
  const SDL_Rect clip{left, top, width, height};
  SDL_Rect target{left + (width - rendered->w) / 2, top + (height - rendered->h) / 2, rendered->w,
                  rendered->h};
  SDL_SetClipRect(surface_, &clip);
  SDL_BlitSurface(rendered, nullptr, surface_, &target);
  SDL_SetClipRect(surface_, nullptr);
}

}  // namespace sdl
