// How the tiles of a real main window answer the keys, alone and together with the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "MainWindowFixture.h"

namespace {

class TileKeysTest : public ShownMainWindowTest {
 protected:
  void Down(TKey key, TShiftState shift = 0, bool repeat = false) { Form1->KeyPressed(key, shift, repeat); }
  void Up(TKey key) { Form1->KeyReleased(key, 0); }
  void Stroke(TKey key, TShiftState shift = 0) {
    Down(key, shift);
    Up(key);
  }
  static TKey Digit(int digit) { return static_cast<TKey>(static_cast<int>(TKey::vk0) + digit); }

  // The tiles with the hover look.
  std::vector<int> Lit() {
    std::vector<int> lit;
    for (int i = 0; i < TileCount; ++i) {
      if (Tile(i)->Color() == clWhite) lit.push_back(i);
    }
    return lit;
  }
  void ExpectLit(int index) {
    EXPECT_EQ(Lit(), std::vector<int>{index});
    EXPECT_EQ(Tile(index)->Font().Color(), clNavy);
    EXPECT_EQ(Form1->HotTile, index);
  }
};

TEST_F(TileKeysTest, TheFirstKeyCaptionsTheBoardAndLightsTheFirstTile) {
  for (TKey first : {TKey::vkRight, TKey::vkDown, TKey::vkTab}) {
    TearDown();
    SetUp();
    Stroke(first);
    EXPECT_TRUE(TilesLabelled);
    EXPECT_EQ(Tile(101)->Caption(), u"1000");
    ExpectLit(0);
  }
}

TEST_F(TileKeysTest, HomeAndEndGoStraightToTheEnds) {
  Stroke(TKey::vkEnd);
  ExpectLit(HomeTileIndex);
  Stroke(TKey::vkHome);
  ExpectLit(0);
}

TEST_F(TileKeysTest, EachMoveLightsOneTileAndPutsOutTheOneBefore) {
  struct Step {
    TKey key;
    TShiftState shift;
    int lit;
  };
  const Step steps[] = {{TKey::vkRight, 0, 0},       {TKey::vkRight, 0, 1}, {TKey::vkDown, 0, 14},
                        {TKey::vkTab, ssShift, 13},  {TKey::vkLeft, 0, 13}, {TKey::vkUp, 0, 0},
                        {TKey::vkTab, ssShift, 112}, {TKey::vkUp, 0, 101},  {TKey::vkRight, 0, 102},
                        {TKey::vkTab, 0, 103},       {TKey::vkEnd, 0, 112}, {TKey::vkTab, 0, 0}};
  for (const Step& s : steps) {
    Stroke(s.key, s.shift);
    ExpectLit(s.lit);
    EXPECT_EQ(Tile(s.lit == 0 ? 1 : 0)->Font().Color(), clWhite);
  }
  EXPECT_TRUE(headless::SoundCalls().empty()) << "moving says nothing";
}

TEST_F(TileKeysTest, TheKeysGoOnFromTheTileUnderThePointer) {
  MoveOver(40);
  Stroke(TKey::vkRight);
  ExpectLit(41);
  MoveOver(60);
  ExpectLit(60);
  Form1->PointerLeft();
  EXPECT_TRUE(Lit().empty());
  Stroke(TKey::vkDown);
  ExpectLit(73);
}

TEST_F(TileKeysTest, ThePointerMovingAgainTakesTheLightBack) {
  MoveOver(40);
  Stroke(TKey::vkDown);
  Form1->PointerMoved(CentreX(Tile(40)) + 1, CentreY(Tile(40)));  // still over the same tile
  ExpectLit(40);
}

TEST_F(TileKeysTest, EnterAndSpaceSayTheHotTileOnReleaseShowingRedWhileDown) {
  for (TKey say : {TKey::vkReturn, TKey::vkSpace}) {
    headless::ClearRecords();
    MoveOver(56);
    Down(say);
    EXPECT_EQ(Tile(56)->Font().Color(), clRed);
    Down(say, 0, true);
    EXPECT_TRUE(headless::SoundCalls().empty());
    Up(say);
    ExpectLit(56);
    EXPECT_EQ(SoundName, u"NUM_56");
    EXPECT_EQ(headless::SoundCalls().size(), 1u) << "held down, still said once";
    Form1->PointerLeft();
  }
}

TEST_F(TileKeysTest, EnterOnTheHomeTileOpensTheHomePage) {
  Stroke(TKey::vkEnd);
  Stroke(TKey::vkReturn);
  EXPECT_EQ(headless::ShellCalls().size(), 1u);
  EXPECT_TRUE(headless::SoundCalls().empty());
}

TEST_F(TileKeysTest, MovingAwayWhileEnterIsDownSaysNothing) {
  Stroke(TKey::vkHome);
  Down(TKey::vkReturn);
  Stroke(TKey::vkRight);
  Up(TKey::vkReturn);
  ExpectLit(1);
  EXPECT_TRUE(headless::SoundCalls().empty());
}

TEST_F(TileKeysTest, KeysWithControlOrAltDoNothing) {
  for (TShiftState shift : {TShiftState{ssCtrl}, TShiftState{ssAlt}}) {
    Stroke(TKey::vkRight, shift);
    Stroke(Digit(5), shift);
  }
  EXPECT_FALSE(TilesLabelled);
  EXPECT_EQ(Tile(2)->Color(), clWhite) << "the opening picture stays";
  EXPECT_TRUE(headless::SoundCalls().empty());
}

TEST_F(TileKeysTest, TypedDigitsSayTheirTileAndMakeItHot) {
  Stroke(Digit(5));
  Stroke(Digit(6));
  EXPECT_EQ(SoundName, u"NUM_56");
  ExpectLit(56);
  EXPECT_EQ(headless::TimerMs(), 0u);
  for (int digit : {1, 0, 0, 0}) Stroke(Digit(digit));
  EXPECT_EQ(SoundName, u"NUM_56") << "1000 waits for the pause";
  EXPECT_EQ(headless::TimerMs(), TypedNumber::PauseMs);
  Form1->TimerFired();
  EXPECT_EQ(SoundName, u"NUM_101");
  ExpectLit(101);
  EXPECT_EQ(headless::SoundCalls().size(), 2u);
}

}  // namespace
