// The window icon: the built-in .ico decodes to the board's picture in miniature.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl/SdlIcon.h"

namespace {

using Bytes = std::vector<unsigned char>;

Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(IconTest, TheBuiltInIconIsA32PixelNavyAndWhiteBoard) {
  SDL_Surface* icon = sdl::LoadProgramIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 32);
  EXPECT_EQ(icon->h, 32);
  const Uint32 navy = 0xFF000080, white = 0xFFFFFFFF;
  EXPECT_EQ(PixelAt(icon, 0, 0), navy);     // border
  EXPECT_EQ(PixelAt(icon, 6, 3), white);    // the cross's upright, row 0 column 2
  EXPECT_EQ(PixelAt(icon, 1, 9), white);    // the cross's bar, row 2 column 0
  EXPECT_EQ(PixelAt(icon, 1, 3), navy);     // the square, row 0 column 0
  EXPECT_EQ(PixelAt(icon, 30, 18), white);  // row 5: a white stripe
  EXPECT_EQ(PixelAt(icon, 30, 21), navy);   // row 6: a navy stripe
  SDL_FreeSurface(icon);
}

TEST(IconTest, ABrokenIconIsRefused) {
  const unsigned char notAnIcon[] = {0, 0, 1, 0,    1,    0, 32, 32, 16, 0, 1,
                                     0, 4, 0, 0xFF, 0xFF, 0, 0,  22, 0,  0, 0};
  EXPECT_EQ(sdl::DecodeIcon(notAnIcon, sizeof notAnIcon), nullptr);
  EXPECT_EQ(sdl::DecodeIcon(notAnIcon, 3), nullptr);
}

void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}

// A one-entry .ico of a 2x2 picture, 8 bits a pixel: a blue and a red palette entry, the left
// column red, nothing masked. The header's fields may lie; the bytes written stay the same.
struct Header {
  std::uint32_t headerSize = 40;
  std::uint32_t colours = 2;
  std::uint32_t entrySize = 0;  // what the directory says, when it lies
};

Bytes Build(const Header& h) {
  Bytes dib;
  Put32(dib, h.headerSize);
  Put32(dib, 2);  // width
  Put32(dib, 4);  // height: the colour rows and the mask rows
  Put16(dib, 1);  // planes
  Put16(dib, 8);  // bits a pixel
  for (std::uint32_t field : {0u, 0u, 0u, 0u, h.colours, 0u}) Put32(dib, field);
  for (unsigned char c : {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}) dib.push_back(c);  // blue, red
  for (int row = 0; row < 2; ++row) Put32(dib, 0x0001);                     // red, blue
  for (int row = 0; row < 2; ++row) Put32(dib, 0);                          // mask
  Bytes ico;
  for (unsigned field : {0u, 1u, 1u}) Put16(ico, field);
  for (unsigned char c : {2, 2, 0, 0}) ico.push_back(c);
  Put16(ico, 1);
  Put16(ico, 8);
  Put32(ico, h.entrySize ? h.entrySize : static_cast<std::uint32_t>(dib.size()));
  Put32(ico, 22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  return ico;
}

TEST(IconTest, TheTestIconDecodesAsDrawn) {
  const Bytes ico = Build(Header{});
  SDL_Surface* icon = sdl::DecodeIcon(ico.data(), ico.size());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(PixelAt(icon, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(icon, 1, 1), 0xFF0000FFu);
  SDL_FreeSurface(icon);
}

// Headers whose palette or pixels lie past the entry's end, some by sums that wrap round with
// 32-bit pointers to land back inside it.
TEST(IconTest, RefusesHeadersThatReachPastTheEntry) {
  struct Case {
    const char* what;
    Header header;
  };
  const Case cases[] = {
      {"2^30 colours: a palette of 4 GiB", {40, 0x40000000u}},
      {"2^30 + 1 colours", {40, 0x40000001u}},
      {"2^32 - 1 colours", {40, 0xFFFFFFFFu}},
      {"3 colours, the third where the pixels are", {40, 3}},
      {"a header 2^32 - 16 bytes long", {0xFFFFFFF0u, 2}},
      {"a header 2^31 bytes long", {0x80000000u, 2}},
      {"a header longer than the entry", {80, 2}},
      {"an entry one byte short of the mask", {40, 2, 63}},
  };
  for (const Case& c : cases) {
    const Bytes ico = Build(c.header);
    EXPECT_EQ(sdl::DecodeIcon(ico.data(), ico.size()), nullptr) << c.what;
  }
}

// Inputs that got through with 32-bit pointers, kept as files; the fuzzer's corpus starts from
// them too.
TEST(IconTest, RefusesTheDamagedIconsOnFile) {
  for (const char* name : {"palette-of-2-to-the-30-colours.ico"}) {
    std::ifstream file(std::string(TALLYO_FIXTURES_DIR "/icon/") + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    const Bytes image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(sdl::DecodeIcon(image.data(), image.size()), nullptr) << name;
  }
}

}  // namespace
