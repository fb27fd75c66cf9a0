// The form at the screen's DPI: lengths scaled as Windows rounds them, a screen pixel taken back to
// the designed position that hit testing needs, and the real main window painted, sized and hit at
// the scale, its tiles keeping the board's shape.
#include "vcl/Scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace {

TEST(ScaleTest, LengthsAreMultipliedAndRoundedHalvesAwayFromZero) {
  struct Case {
    int screenDpi, designed, scaled;
  };
  const Case cases[] = {
      {96, 29, 29},    {192, 29, 58},   {144, 29, 44},   {144, 5, 8},  {120, 29, 36},
      {120, -13, -16}, {144, -13, -20}, {192, -13, -26}, {72, 29, 22}, {144, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TScale(c.screenDpi, 96).Of(c.designed), c.scaled) << c.screenDpi << " dpi, " << c.designed;
}

TEST(ScaleTest, AScreenPixelLiesInAScaledSpanExactlyWhenItsDesignedPositionLiesInTheSpan) {
  for (int dpi : {72, 96, 120, 144, 168, 192, 240}) {
    const TScale scale(dpi, 96);
    for (int x = -40; x < 1000; ++x) {
      const int back = scale.Back(x);
      ASSERT_LE(scale.Of(back), x) << dpi << " dpi, pixel " << x;
      ASSERT_GT(scale.Of(back + 1), x) << dpi << " dpi, pixel " << x;
    }
  }
}

TEST(PlacementTest, FittedContentFillsItsLimitingSideExactlyFitsTheOtherAndIsCentred) {
  for (int width = 200; width <= 4000; width += 37) {
    for (int height = 150; height <= 2400; height += 29) {
      const TPlacement fitted = TPlacement::Fitting(399, 279, width, height);
      const int left = fitted.X(0), top = fitted.Y(0), right = fitted.X(399), bottom = fitted.Y(279);
      ASSERT_TRUE((left == 0 && right == width) || (top == 0 && bottom == height))
          << width << " x " << height;
      ASSERT_GE(left, 0) << width << " x " << height;
      ASSERT_GE(top, 0) << width << " x " << height;
      ASSERT_LE(right, width) << width << " x " << height;
      ASSERT_LE(bottom, height) << width << " x " << height;
      ASSERT_LE(std::abs(left - (width - right)), 1) << width << " x " << height;
      ASSERT_LE(std::abs(top - (height - bottom)), 1) << width << " x " << height;
      // Every pixel goes back to the designed position whose placed span holds it.
      for (int x = left - 3; x < left + 60; ++x)
        ASSERT_TRUE(fitted.X(fitted.BackX(x)) <= x && fitted.X(fitted.BackX(x) + 1) > x) << x;
    }
  }
  EXPECT_EQ(TPlacement::Fitting(399, 279, 0, 0).X(5), 5) << "no area: unscaled, never a division by zero";
}

// What reached the screen's canvas.
struct Recorded : backend::Canvas {
  struct Fill {
    int left, top, width, height;
  };
  struct Text {
    int left, top, width, height, fontHeight;
    std::u16string text;
  };
  std::vector<Fill> fills;
  std::vector<Text> texts;
  void FillRect(int left, int top, int width, int height, backend::Rgb) override {
    fills.push_back({left, top, width, height});
  }
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override {
    texts.push_back({left, top, width, height, font.height, text});
  }
};

class ScaledBoardTest : public ShownMainWindowTest {
 protected:
  void SetUp() override {
    headless::ScreenDpi() = 192;
    ShownMainWindowTest::SetUp();
  }
  void TearDown() override {
    ShownMainWindowTest::TearDown();
    headless::ScreenDpi() = 96;
  }
  // The tile's background as painted: its first rectangle of the tile's size or larger.
  static const Recorded::Fill* Background(const Recorded& r, int left, int top) {
    for (const Recorded::Fill& f : r.fills)
      if (f.left == left && f.top == top && f.height > 1 && f.width > 1) return &f;
    return nullptr;
  }
};

TEST_F(ScaledBoardTest, TilesArePaintedAtTwiceTheirPlaceAndSizeWithCaptionsTwiceAsHigh) {
  Form1->PointerMoved(2 * CentreX(Form1->Tiles[56]), 2 * CentreY(Form1->Tiles[56]));  // captions the board
  Recorded screen;
  Form1->Paint(screen);
  struct Case {
    int tile, left, top, width, height;
  };
  // Tile 56: row 4, column 4; 102 and 112 the wider tiles of the last rows.
  const Case cases[] = {
      {0, 10, 10, 58, 58}, {56, 250, 250, 58, 58}, {102, 670, 430, 118, 58}, {112, 550, 490, 238, 58}};
  for (const Case& c : cases) {
    const Recorded::Fill* fill = Background(screen, c.left, c.top);
    ASSERT_NE(fill, nullptr) << "tile " << c.tile << " not painted at (" << c.left << ", " << c.top << ")";
    EXPECT_EQ(fill->width, c.width) << "tile " << c.tile;
    EXPECT_EQ(fill->height, c.height) << "tile " << c.tile;
  }
  bool found56 = false;
  for (const Recorded::Text& t : screen.texts) {
    if (t.text != u"56") continue;
    found56 = true;
    EXPECT_EQ(t.fontHeight, -26);
    EXPECT_EQ(t.left, 252);  // inside the one-pixel bevel, scaled
  }
  EXPECT_TRUE(found56);
}

TEST_F(ScaledBoardTest, APointerAtTwiceATilesPlaceHitsThatTileAndAClickThereSaysIt) {
  const TPanel* tile = Form1->Tiles[56];
  // The scaled tile's first and last pixels hit it; the pixels just outside do not.
  const int left = 2 * tile->Left(), top = 2 * tile->Top(), right = left + 2 * tile->Width() - 1;
  Form1->PointerMoved(left, top);
  EXPECT_EQ(Form1->Tiles[56]->Color(), clWhite);
  Form1->PointerMoved(right + 1, top);
  EXPECT_EQ(Form1->Tiles[56]->Color(), clNavy);
  Form1->PointerMoved(right, top);
  Form1->ButtonPressed(TMouseButton::mbLeft, right, top);
  Form1->ButtonReleased(TMouseButton::mbLeft, right, top);
  ASSERT_EQ(headless::SoundCalls().size(), 1u);
  EXPECT_EQ(SoundName, u"NUM_56");
}

}  // namespace
