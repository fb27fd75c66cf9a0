// Any bytes into the icon decoder: it reads only inside them and makes only icons a window takes.
#include <cstddef>
#include <cstdint>

#include "Require.h"
#include "sdl/SdlIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  SDL_Surface* icon = sdl::DecodeIcon(bytes, size);
  if (!icon) return 0;
  Require(icon->w >= 1 && icon->w <= 256 && icon->h >= 1 && icon->h <= 256, "at most 256 pixels a side");
  Require(icon->format->format == SDL_PIXELFORMAT_ARGB8888, "ARGB pixels");
  SDL_FreeSurface(icon);
  return 0;
}
