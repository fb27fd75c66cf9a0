// The main window full screen, over the headless backend: F11 and Esc ask for it and back, the
// board fitted to the screen's area and centred, painted, hit and told to screen readers at that
// placement, and the window exactly as before once it is back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace {

// What reached the screen's canvas, in order.
struct Recorded : backend::Canvas {
  struct Fill {
    int left, top, width, height;
    backend::Rgb color;
    friend bool operator==(const Fill&, const Fill&) = default;
  };
  struct Text {
    int left, top, width, height, fontHeight;
    std::u16string text;
    friend bool operator==(const Text&, const Text&) = default;
  };
  std::vector<Fill> fills;
  std::vector<Text> texts;
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override {
    fills.push_back({left, top, width, height, color});
  }
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override {
    texts.push_back({left, top, width, height, font.height, text});
  }
};

Recorded Painted() {
  Recorded screen;
  Form1->Paint(screen);
  return screen;
}

constexpr backend::Rgb Navy = 0x800000;

class FullScreenTest : public ShownMainWindowTest {
 protected:
  static void Press(TKey key, TShiftState shift = 0) {
    Form1->KeyPressed(key, shift, false);
    Form1->KeyReleased(key, shift);
  }
  static const std::vector<bool>& Requests() { return headless::FullScreenRequests(); }
  // The tile as a screen reader was last told of it.
  static backend::AccessibleNode Node(int tile) {
    const std::vector<backend::AccessibleTree>& told = headless::AccessibleTrees();
    return told.empty() ? backend::AccessibleNode{} : told.back().nodes.at(tile);
  }
};

TEST_F(FullScreenTest, F11AsksForFullScreenAndF11OrEscBack_WithoutTouchingTheBoard) {
  Press(TKey::vkEscape);
  EXPECT_TRUE(Requests().empty()) << "Esc in the window does nothing";
  Press(TKey::vkF11);
  ASSERT_EQ(Requests(), std::vector<bool>{true});
  Form1->KeyPressed(TKey::vkF11, 0, true);  // held: its repeats ask nothing more
  EXPECT_EQ(Requests().size(), 1u);
  Press(TKey::vkF11);
  EXPECT_EQ(Requests(), (std::vector<bool>{true, false})) << "F11 again, before the answer, takes it back";
  Press(TKey::vkF11);
  Form1->FullScreenChanged(true, 1920, 1080);
  Press(TKey::vkEscape);
  EXPECT_EQ(Requests(), (std::vector<bool>{true, false, true, false}));
  // Ctrl or Alt with them is the desktop's.
  Press(TKey::vkF11, ssCtrl);
  Press(TKey::vkF11, ssAlt);
  EXPECT_EQ(Requests().size(), 4u);
  EXPECT_FALSE(TilesLabelled) << "neither key is one of the board's: the picture stays";
  EXPECT_EQ(Form1->HotTile, -1);
  EXPECT_EQ(Form1->ActiveControl(), nullptr);
}

TEST_F(FullScreenTest, ARefusedRequestLeavesTheWindowAsItWasAndTheNextF11AsksAgain) {
  headless::RefusesFullScreen() = true;
  Press(TKey::vkF11);
  EXPECT_FALSE(Form1->FullScreen());
  headless::RefusesFullScreen() = false;
  Press(TKey::vkF11);
  EXPECT_EQ(Requests(), std::vector<bool>{true});
}

TEST_F(FullScreenTest, TheBoardFillsTheScreenAtTheLargestScaleThatFitsCentredOnNavy) {
  struct Case {
    int width, height;
    int tile, left, top, size;  // where that tile's background is painted
    int captionHeight;          // the height of the font "56" is drawn in: scaled, not stretched
  };
  // The board is 399 x 279 and most captions 13 pixels high: at 1920 x 1080 its height limits it,
  // 1080 / 279, so it is 1545 wide from x = 187, each tile edge rounded on its own (tile 0 is one
  // pixel wider than tile 56); at 3840 x 2160, 2160 / 279; on a tall screen, its width.
  const Case cases[] = {
      {1920, 1080, 0, 206, 19, 113, -50},  {1920, 1080, 56, 671, 484, 112, -50},
      {3840, 2160, 0, 414, 39, 224, -101}, {3840, 2160, 56, 1343, 968, 224, -101},
      {1080, 1920, 0, 14, 596, 78, -35},   {1080, 1920, 56, 338, 920, 79, -35},
      {1366, 768, 56, 478, 344, 80, -36},
  };
  MoveOver(56);  // captioned, so that the captions are painted too
  for (const Case& c : cases) {
    Form1->FullScreenChanged(true, c.width, c.height);
    const Recorded screen = Painted();
    ASSERT_FALSE(screen.fills.empty());
    EXPECT_EQ(screen.fills[0], (Recorded::Fill{0, 0, c.width, c.height, Navy}))
        << "navy to the screen's edges";
    const Recorded::Fill* background = nullptr;
    for (const Recorded::Fill& f : screen.fills)
      if (f.left == c.left && f.top == c.top && f.width > 1 && f.height > 1)
        background = background ? background : &f;
    ASSERT_NE(background, nullptr) << "tile " << c.tile << " at " << c.width << " x " << c.height;
    EXPECT_EQ(background->width, c.size) << "tile " << c.tile << " at " << c.width << " x " << c.height;
    EXPECT_EQ(background->height, c.size) << "tile " << c.tile << " at " << c.width << " x " << c.height;
    bool drew56 = false;
    for (const Recorded::Text& t : screen.texts) {
      if (t.text != u"56") continue;
      drew56 = true;
      EXPECT_EQ(t.fontHeight, c.captionHeight) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(drew56);
    const backend::AccessibleNode node = Node(c.tile);
    EXPECT_EQ((std::vector<int>{node.left, node.top, node.width, node.height}),
              (std::vector<int>{c.left, c.top, c.size, c.size}))
        << "a screen reader is told where tile " << c.tile << " is painted";
  }
}

TEST_F(FullScreenTest, ATileIsHitToThePixelWherePainted) {
  Form1->FullScreenChanged(true, 1920, 1080);
  const backend::AccessibleNode tile = Node(56);
  const int right = tile.left + tile.width - 1, bottom = tile.top + tile.height - 1;
  struct Case {
    int x, y;
    bool hits;
  };
  const Case cases[] = {
      {tile.left, tile.top, true},      {right, bottom, true},
      {tile.left - 1, tile.top, false}, {right + 1, tile.top, false},
      {tile.left, tile.top - 1, false}, {tile.left, bottom + 1, false},
  };
  for (const Case& c : cases) {
    Form1->PointerMoved(c.x, c.y);
    EXPECT_EQ(Tile(56)->Color() == clWhite, c.hits) << "(" << c.x << ", " << c.y << ")";
  }
  Form1->PointerMoved(right, bottom);
  Form1->ButtonPressed(TMouseButton::mbLeft, right, bottom);
  Form1->ButtonReleased(TMouseButton::mbLeft, right, bottom);
  ASSERT_EQ(headless::SoundCalls().size(), 1u);
  EXPECT_EQ(SoundName, u"NUM_56");
  Form1->PointerMoved(10, 10);  // the navy beside the board is no tile
  EXPECT_EQ(Tile(56)->Color(), clNavy);
}

TEST_F(FullScreenTest, BackInTheWindowTheBoardIsPaintedPlacedAndHitExactlyAsBefore) {
  MoveOver(56);
  const Recorded before = Painted();
  const backend::AccessibleNode nodeBefore = Form1->AccessibleTree().nodes.at(112);
  Form1->FullScreenChanged(true, 3840, 2160);
  Form1->FullScreenChanged(true, 1920, 1080);  // another resolution, fitted again
  EXPECT_EQ(Node(56).width, 112);
  Form1->FullScreenChanged(false, 0, 0);
  MoveOver(56);
  const Recorded after = Painted();
  EXPECT_EQ(after.fills, before.fills);
  EXPECT_EQ(after.texts, before.texts);
  EXPECT_EQ((std::vector<int>{Node(112).left, Node(112).top, Node(112).width, Node(112).height}),
            (std::vector<int>{nodeBefore.left, nodeBefore.top, nodeBefore.width, nodeBefore.height}));
  EXPECT_EQ(Tile(56)->Color(), clWhite);
}

TEST_F(FullScreenTest, TheCaptionsFontsArePreparedAtTheFullScreenSize) {
  Form1->FullScreenChanged(true, 3840, 2160);
  std::vector<int> heights;
  for (const backend::Font& font : headless::PreparedFonts()) heights.push_back(font.height);
  EXPECT_EQ(heights, (std::vector<int>{-101, -116}));
}

// Asked for before the window opens, as the command line asks: the window opens, then goes full
// screen, so that F11 or Esc brings back the window the program opens in.
TEST_F(MainWindowTest, FullScreenAskedForBeforeShowIsAskedOfTheWindowOnceShown) {
  Form1->SetFullScreen(true);
  EXPECT_TRUE(headless::FullScreenRequests().empty());
  Form1->Show();
  EXPECT_EQ(headless::FullScreenRequests(), std::vector<bool>{true});
  EXPECT_TRUE(Form1->FullScreen());
}

}  // namespace
