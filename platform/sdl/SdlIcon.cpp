// Decodes the program's .ico (palette images: 1, 4 or 8 bits a pixel, with the AND mask).
#include "SdlIcon.h"

#include <cstdint>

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

// A palette image's parts inside its entry: the palette, the colour rows and the mask rows.
struct PaletteImage {
  int width = 0, height = 0;
  unsigned bits = 0;
  std::size_t colours = 0, colourStride = 0, maskStride = 0;
  const unsigned char* palette = nullptr;
  const unsigned char* pixels = nullptr;
  const unsigned char* mask = nullptr;
};

// Reads the header at the entry's start; false unless it is a palette image we draw whose parts
// all lie inside the entry. The parts' lengths are added as 64-bit numbers, whose sum stays
// below 2^35, and checked before any pointer is made from them: a pointer past the end is
// undefined, and with 32-bit pointers a palette of 2^30 colours wraps round to pass the check.
bool ReadPaletteImage(const unsigned char* dib, std::size_t size, PaletteImage& image) {
  if (size < 40) return false;
  const std::uint64_t headerSize = ReadU32(dib);
  image.width = static_cast<int>(ReadU32(dib + 4));
  image.height = static_cast<int>(ReadU32(dib + 8)) / 2;  // colour rows, then mask rows
  image.bits = ReadU16(dib + 14);
  if (headerSize < 40 || ReadU32(dib + 16) != 0 || (image.bits != 1 && image.bits != 4 && image.bits != 8) ||
      image.width <= 0 || image.height <= 0 || image.width > 256 || image.height > 256) {
    return false;
  }
  const std::uint64_t colours = ReadU32(dib + 32) ? ReadU32(dib + 32) : std::uint64_t{1} << image.bits;
  image.colourStride = ((image.width * image.bits + 31) / 32) * 4;
  image.maskStride = ((image.width + 31) / 32) * 4;
  const std::uint64_t rows =
      (image.colourStride + image.maskStride) * static_cast<std::uint64_t>(image.height);
  if (headerSize + 4 * colours + rows > size) return false;
  image.colours = static_cast<std::size_t>(colours);
  image.palette = dib + static_cast<std::size_t>(headerSize);
  image.pixels = image.palette + 4 * image.colours;
  image.mask = image.pixels + image.colourStride * image.height;
  return true;
}

}  // namespace

SDL_Surface* DecodeIcon(const unsigned char* bytes, std::size_t size) {
  const IconEntry entry = LargestEntry(bytes, size);
  PaletteImage image;
  if (!ReadPaletteImage(bytes + entry.offset, entry.size, image)) return nullptr;
  const int width = image.width, height = image.height;
  const unsigned bits = image.bits;

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;  // bottom-up
    auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      const unsigned index =
          (image.pixels[row * image.colourStride + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      const bool transparent = (image.mask[row * image.maskStride + x / 8] >> (7 - x % 8)) & 1;
      const unsigned char* bgr = image.palette + 4 * (index < image.colours ? index : 0);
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
