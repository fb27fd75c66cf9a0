// Decodes the program's .ico (palette images: 1, 4 or 8 bits a pixel, with the AND mask).
#include "SdlIcon.h"

#include "LittleEndian.h"
#include "winapi.h"

namespace sdl {

namespace {

struct IconEntry {
  std::size_t offset = 0, size = 0;
  int width = 0;
};

IconEntry LargestEntry(const unsigned char* bytes, std::size_t size) {
  IconEntry best;
  if (size < 6 || ReadU16(bytes) != 0 || ReadU16(bytes + 2) != 1) return best;
  const unsigned count = ReadU16(bytes + 4);
  for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= size; ++i) {
    const unsigned char* entry = bytes + 6 + 16 * i;
    const int width = entry[0] ? entry[0] : 256;
    const std::size_t length = ReadU32(entry + 8), offset = ReadU32(entry + 12);
    if (width > best.width && offset <= size && length <= size - offset) best = {offset, length, width};
  }
  return best;
}

}  // namespace

SDL_Surface* DecodeIcon(const unsigned char* bytes, std::size_t size) {
  const IconEntry entry = LargestEntry(bytes, size);
  if (entry.size < 40) return nullptr;
  const unsigned char* dib = bytes + entry.offset;
  const int width = static_cast<int>(ReadU32(dib + 4));
  const int height = static_cast<int>(ReadU32(dib + 8)) / 2;  // colour rows, then mask rows
  const unsigned bits = ReadU16(dib + 14);
  if (ReadU32(dib) < 40 || ReadU32(dib + 16) != 0 || (bits != 1 && bits != 4 && bits != 8) || width <= 0 ||
      height <= 0 || width > 256 || height > 256) {
    return nullptr;
  }
  const std::size_t colours = ReadU32(dib + 32) ? ReadU32(dib + 32) : std::size_t{1} << bits;
  const std::size_t colourStride = ((width * bits + 31) / 32) * 4;
  const std::size_t maskStride = ((width + 31) / 32) * 4;
  const unsigned char* palette = dib + ReadU32(dib);
  const unsigned char* pixels = palette + 4 * colours;
  const unsigned char* mask = pixels + colourStride * height;
  if (mask + maskStride * height > dib + entry.size) return nullptr;

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;  // bottom-up
    auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      const unsigned index =
          (pixels[row * colourStride + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      const bool transparent = (mask[row * maskStride + x / 8] >> (7 - x % 8)) & 1;
      const unsigned char* bgr = palette + 4 * (index < colours ? index : 0);
      out[x] = (transparent ? 0u : 0xFF000000u) | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
    }
  }
  return surface;
}

SDL_Surface* LoadProgramIcon() {
  HRSRC found = FindResourceW(nullptr, L"MAINICON", L"ICON");
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  SDL_Surface* icon = bytes ? DecodeIcon(bytes, SizeofResource(nullptr, found)) : nullptr;
  FreeResource(loaded);
  return icon;
}

}  // namespace sdl
