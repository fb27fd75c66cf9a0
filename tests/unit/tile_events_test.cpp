// How the tiles of a real main window answer the mouse, driven through the window's raw input.
#include <gtest/gtest.h>

#include <cstring>

#include "MainWindowFixture.h"
#include "winapi.h"

namespace {

class TileEventsTest : public ShownMainWindowTest {
 protected:
  void Press(int index, TMouseButton button) {
    Form1->ButtonPressed(button, CentreX(Tile(index)), CentreY(Tile(index)));
  }
  void Release(int index, TMouseButton button) {
    Form1->ButtonReleased(button, CentreX(Tile(index)), CentreY(Tile(index)));
  }
  void Click(int index) {
    MoveOver(index);
    Press(index, TMouseButton::mbLeft);
    Release(index, TMouseButton::mbLeft);
  }
  void ExpectColours(int index, TColor tile, TColor text) {
    EXPECT_EQ(Tile(index)->Color(), tile) << "tile " << index;
    EXPECT_EQ(Tile(index)->Font().Color(), text) << "tile " << index;
  }
};

TEST_F(TileEventsTest, TheFirstMovementCaptionsEveryTileAndLightsTheOneUnderThePointer) {
  MoveOver(20);
  EXPECT_TRUE(TilesLabelled);
  for (int i = 0; i < TileCount; ++i) {
    EXPECT_FALSE(Tile(i)->Caption().empty()) << "tile " << i;
    if (i != 20) ExpectColours(i, clNavy, clWhite);
  }
  ExpectColours(20, clWhite, clNavy);
  EXPECT_EQ(Tile(20)->Caption(), u"20");
}

TEST_F(TileEventsTest, MovementOverTheGapsAndMarginChangesNothing) {
  const int gaps[][2] = {{34, 10}, {10, 34}, {2, 2}, {396, 100}, {200, 276}, {394, 274}};
  for (const auto& point : gaps) Form1->PointerMoved(point[0], point[1]);
  EXPECT_FALSE(TilesLabelled);
  EXPECT_TRUE(Tile(0)->Caption().empty());
  EXPECT_EQ(Tile(2)->Color(), clWhite);
}

TEST_F(TileEventsTest, ThePictureNeverComesBackOnceLabelled) {
  MoveOver(2);
  Form1->PointerLeft();
  MoveOver(50);
  ExpectColours(2, clNavy, clWhite);
  EXPECT_EQ(Tile(2)->Caption(), u"2");
}

TEST_F(TileEventsTest, AnyButtonTurnsTheTextRedUntilThePointerMovesOrLeaves) {
  for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    MoveOver(30);
    Press(30, button);
    ExpectColours(30, clWhite, clRed);
    Release(30, button);
    ExpectColours(30, clWhite, clRed);  // still red after the release
    MoveOver(30);
    ExpectColours(30, clWhite, clNavy);
    Press(30, button);
    MoveOver(31);  // leaving for the next tile
    Release(31, button);
    ExpectColours(30, clNavy, clWhite);
    Form1->PointerLeft();
  }
}

TEST_F(TileEventsTest, LeavingTheWindowRestoresTheTile) {
  MoveOver(64);
  Form1->PointerLeft();
  ExpectColours(64, clNavy, clWhite);
}

const void* RecordingBytes(const char* name) {
  const std::wstring wide(name, name + std::strlen(name));
  return LockResource(LoadResource(nullptr, FindResourceW(nullptr, wide.c_str(), L"WAVE")));
}

TEST_F(TileEventsTest, ClickingANumberTileSpeaksItsRecordingFromMemory) {
  struct Case {
    int index;
    const char* recording;
  };
  for (const Case c : {Case{56, "NUM_56"}, Case{101, "NUM_101"}, Case{111, "NUM_111"}, Case{0, "NUM_0"}}) {
    headless::ClearRecords();
    Click(c.index);
    EXPECT_EQ(SoundName, Utf8ToString(c.recording));
    ASSERT_EQ(headless::SoundCalls().size(), 1u) << c.recording;
    const headless::SoundCall& call = headless::SoundCalls()[0];
    EXPECT_EQ(call.function, "sndPlaySoundA");
    EXPECT_EQ(call.flags, SND_MEMORY | SND_ASYNC);
    EXPECT_EQ(call.flags, 5u);
    ASSERT_NE(RecordingBytes(c.recording), nullptr);
    EXPECT_EQ(call.bytes, RecordingBytes(c.recording)) << "the bytes in place, not a copy";
    EXPECT_TRUE(headless::ShellCalls().empty());
  }
}

TEST_F(TileEventsTest, ClickingTheHomeTileOpensTheHomePageAndPlaysNothing) {
  Click(HomeTileIndex);
  EXPECT_EQ(SoundName, u"NUM_112");
  EXPECT_TRUE(headless::SoundCalls().empty());
  ASSERT_EQ(headless::ShellCalls().size(), 1u);
  const headless::ShellCall& call = headless::ShellCalls()[0];
  EXPECT_EQ(call.operation, "open");
  EXPECT_EQ(call.file, "http://" TALLYO_HOME_HOST "/Morvik.html");
  EXPECT_EQ(call.owner, Form1->Handle());
  EXPECT_NE(call.owner, nullptr);
  EXPECT_FALSE(call.hasParameters);
  EXPECT_FALSE(call.hasDirectory);
  EXPECT_EQ(call.showCommand, SW_SHOWNORMAL);
}

TEST_F(TileEventsTest, OnlyTheLeftButtonClicks) {
  for (TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    MoveOver(56);
    Press(56, button);
    Release(56, button);
  }
  EXPECT_TRUE(SoundName.empty());
  EXPECT_TRUE(headless::SoundCalls().empty());
}

TEST_F(TileEventsTest, SoundNameKeepsTheLastClickedTile) {
  Click(7);
  MoveOver(8);
  Press(8, TMouseButton::mbRight);
  Release(8, TMouseButton::mbRight);
  EXPECT_EQ(SoundName, u"NUM_7");
  Click(8);
  EXPECT_EQ(SoundName, u"NUM_8");
}

TEST_F(TileEventsTest, APressReleasedOverAnotherTileIsNoClick) {
  MoveOver(40);
  Press(40, TMouseButton::mbLeft);
  Form1->PointerMoved(CentreX(Tile(41)), CentreY(Tile(41)));
  Release(41, TMouseButton::mbLeft);
  EXPECT_TRUE(SoundName.empty());
  EXPECT_TRUE(headless::SoundCalls().empty());
}

}  // namespace
