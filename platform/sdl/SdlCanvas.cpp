// Painting on an SDL window surface: solid rectangles and centred text in fontconfig-matched fonts,
// or the font built into the program where the system has none of the family.
#include "SdlCanvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>

#include "SdlText.h"
#include "winapi.h"

namespace sdl {

namespace {

struct FontFile {
  std::string path;
  bool bold = false;        // the file's face is bold already
  bool sameFamily = false;  // of the family asked for, not a substitute fontconfig chose
};

bool HasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
  return false;
}

FontFile MatchFontFile(const std::string& family, bool bold) {
  FontFile found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      found.path = reinterpret_cast<const char*>(file);
    }
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    found.bold = weight >= FC_WEIGHT_BOLD;
    found.sameFamily = HasFamily(match, family);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// Liberation Sans Bold, Arial's metric twin, carried in the executable; null if it is not.
TTF_Font* OpenBuiltInFace(int pixelHeight) {
  HRSRC found = FindResourceW(nullptr, L"LIBERATION_SANS_BOLD", RT_RCDATA);
  const void* bytes = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
  if (!bytes) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(SizeofResource(nullptr, found)));
  return stream ? TTF_OpenFontRW(stream, 1, pixelHeight) : nullptr;
}

int PixelHeight(const backend::Font& font) {
  // A negative height is the character height; TTF sizes at 72 dpi are exactly that in pixels.
  return font.height < 0 ? -font.height : font.height;
}

Uint8 Red(backend::Rgb c) { return c & 0xFF; }
Uint8 Green(backend::Rgb c) { return (c >> 8) & 0xFF; }
Uint8 Blue(backend::Rgb c) { return (c >> 16) & 0xFF; }

}  // namespace

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
}

TTF_Font* FontCache::Get(const backend::Font& font) {
  const bool bold = font.bold;
  const Key key{font.name, PixelHeight(font), bold};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  TTF_Font* opened = nullptr;
  const FontFile file = MatchFontFile(Utf8Of(font.name), bold);
  // The system's own face of that family and weight; else the built-in one, so that captions
  // never go missing whatever fonts the system has (the board asks only for bold Arial).
  if (file.sameFamily && (file.bold || !bold)) opened = TTF_OpenFont(file.path.c_str(), std::get<1>(key));
  if (!opened) opened = OpenBuiltInFace(std::get<1>(key));
  fonts_[key] = opened;
  return opened;
}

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
