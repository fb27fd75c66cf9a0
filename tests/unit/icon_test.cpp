// The window icon: the built-in .ico decodes to the board's picture in miniature.
#include <gtest/gtest.h>

#include "sdl/SdlIcon.h"

namespace {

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

}  // namespace
