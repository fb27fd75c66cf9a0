// The fonts the main window names when it is shown, for the backend to open ahead, are the ones
// its captions are then drawn in: each once, at the screen's scale.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "MainWindowFixture.h"

namespace {

using FontKey = std::tuple<std::u16string, int, bool>;  // family, height, bold

// The fonts text reached the screen in.
struct FontsDrawn : backend::Canvas {
  std::set<FontKey> fonts;
  void FillRect(int, int, int, int, backend::Rgb) override {}
  void TextCentered(int, int, int, int, const backend::Text&, const backend::Font& font) override {
    fonts.insert({font.name, font.height, font.bold});
  }
};

class PreparedFontsTest : public MainWindowTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    headless::ScreenDpi() = GetParam();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    headless::ScreenDpi() = 96;
  }
};

TEST_P(PreparedFontsTest, AreTheFontsTheCaptionsAreDrawnInEachOnce) {
  Form1->Show();
  std::set<FontKey> prepared;
  for (const backend::Font& font : headless::PreparedFonts())
    EXPECT_TRUE(prepared.insert({font.name, font.height, font.bold}).second)
        << "named twice: height " << font.height;

  const TPanel* tile = Form1->Tiles[56];
  Form1->PointerMoved(CentreX(tile) * GetParam() / 96,
                      CentreY(tile) * GetParam() / 96);  // captions the board
  FontsDrawn screen;
  Form1->Paint(screen);
  EXPECT_EQ(prepared, screen.fonts);
  // The board's two sizes, 10 and 11 points of bold Arial, at the scale.
  const int ten = TScale(GetParam(), 96).Of(-13), eleven = TScale(GetParam(), 96).Of(-15);
  EXPECT_EQ(screen.fonts, (std::set<FontKey>{{u"Arial", ten, true}, {u"Arial", eleven, true}}));
}

INSTANTIATE_TEST_SUITE_P(AtScreenDpi, PreparedFontsTest, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
