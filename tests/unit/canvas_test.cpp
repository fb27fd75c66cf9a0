// The SDL canvas's rectangles: filled straight into a 32-bit surface's rows, they must leave the
// surface exactly as SDL_FillRect would, clipping included, and on any other format too.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "sdl/SdlCanvas.h"

namespace {

struct Case {
  const char* name;
  SDL_Rect rect;
  bool clipped;  // with a clip rectangle set on the surface, as a caption's blit leaves none
};

const Case kCases[] = {
    {"Inside", {3, 4, 10, 7}, false},
    {"OnePixelWideLine", {5, 0, 1, 24}, false},
    {"OverTheLeftAndTopEdges", {-4, -3, 9, 8}, false},
    {"OverTheRightAndBottomEdges", {30, 20, 12, 12}, false},
    {"WholeSurfaceAndMore", {-1, -1, 40, 30}, false},
    {"EntirelyOutside", {33, 2, 5, 5}, false},
    {"Empty", {4, 4, 0, 6}, false},
    {"NegativeSize", {4, 4, -3, 6}, false},
    {"AcrossTheClipRectangle", {2, 2, 20, 20}, true},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CanvasFill : public testing::TestWithParam<Case> {};

std::vector<Uint8> Pixels(const SDL_Surface* s) {
  const auto* bytes = static_cast<const Uint8*>(s->pixels);
  return {bytes, bytes + static_cast<std::ptrdiff_t>(s->pitch) * s->h};
}

void CheckAgainstSdl(Uint32 format, const Case& c) {
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 32, 24, SDL_BITSPERPIXEL(format), format);
  SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 32, 24, SDL_BITSPERPIXEL(format), format);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(sdls, nullptr);
  // A pattern underneath, so that a stray write anywhere shows.
  for (SDL_Surface* s : {ours, sdls}) {
    auto* bytes = static_cast<Uint8*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i) bytes[i] = static_cast<Uint8>(i * 7 + 1);
    if (c.clipped) {
      const SDL_Rect clip{6, 5, 9, 11};
      SDL_SetClipRect(s, &clip);
    }
  }
  const backend::Rgb teal = 0x00808000;  // 0x00BBGGRR: red 0, green 0x80, blue 0x80
  sdl::FontCache fonts;
  sdl::TextCache texts;
  sdl::SurfaceCanvas(ours, fonts, texts).FillRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h, teal);
  SDL_FillRect(sdls, &c.rect, SDL_MapRGB(sdls->format, 0x00, 0x80, 0x80));
  EXPECT_EQ(Pixels(ours), Pixels(sdls)) << SDL_GetPixelFormatName(format);
  SDL_FreeSurface(ours);
  SDL_FreeSurface(sdls);
}

TEST_P(CanvasFill, LeavesTheSurfaceAsSdlWould) {
  CheckAgainstSdl(SDL_PIXELFORMAT_RGB888, GetParam());  // the window surface's format here
  CheckAgainstSdl(SDL_PIXELFORMAT_ARGB8888, GetParam());
  CheckAgainstSdl(SDL_PIXELFORMAT_RGB565, GetParam());  // left to SDL itself
}

INSTANTIATE_TEST_SUITE_P(Rectangles, CanvasFill, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
