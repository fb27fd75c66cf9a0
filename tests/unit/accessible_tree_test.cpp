// What a screen reader is told of the main window, over the headless backend: a frame of 113
// named tiles in order with their bounds at the screen's scale, the focus following the keys but
// not the mouse, and a reader's focus and actions taken as input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace {

using backend::AccessibleRole;
using backend::AccessibleTree;

class AccessibleTreeTest : public MainWindowTest {
 protected:
  // Shown as the program shows it, with what the backend was told kept.
  void SetUp() override {
    MainWindowTest::SetUp();
    Form1->Show();
  }
  static const std::vector<AccessibleTree>& Trees() { return headless::AccessibleTrees(); }
  static const AccessibleTree& Latest() { return Trees().back(); }
  // A movement over the tile, in screen pixels at 96 DPI.
  static void MoveOver(int index) {
    const TPanel* tile = Form1->Tiles[index];
    Form1->PointerMoved(CentreX(tile), CentreY(tile));
  }
};

TEST_F(AccessibleTreeTest, TheShownWindowIsAFrameOfEveryTileNamedByWhatItSaysInTileOrder) {
  ASSERT_EQ(Trees().size(), 1u) << "told once, when shown";
  const AccessibleTree& tree = Latest();
  EXPECT_EQ(tree.name, u"Tallyo_47");
  EXPECT_EQ(tree.focused, -1);
  ASSERT_EQ(tree.nodes.size(), 113u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(tree.nodes[i].name, Utf8ToString(std::to_string(i)));
  struct Case {
    int index;
    std::u16string name;
    AccessibleRole role;
  };
  const Case cases[] = {
      {56, u"56", AccessibleRole::PushButton},        {101, u"1000", AccessibleRole::PushButton},
      {102, u"1000000", AccessibleRole::PushButton},  {103, u"1-\u0439", AccessibleRole::PushButton},
      {111, u"9-\u0439", AccessibleRole::PushButton}, {112, u"Homepage", AccessibleRole::Link},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tree.nodes[c.index].name, c.name) << "tile " << c.index;
    EXPECT_EQ(tree.nodes[c.index].role, c.role) << "tile " << c.index;
  }
  for (int i = 0; i < HomeTileIndex; ++i) EXPECT_EQ(tree.nodes[i].role, AccessibleRole::PushButton) << i;
  // The names are there before the captions: the opening picture shows none.
  EXPECT_FALSE(TilesLabelled);
  EXPECT_EQ(Form1->Tiles[56]->Caption(), u"");
}

TEST_F(AccessibleTreeTest, EachTileLiesWhereItIsPaintedAtEveryScale) {
  struct Case {
    int dpi, tile, left, top, width, height;
  };
  // Each edge scaled on its own, halves rounded away from zero: at 144 DPI tile 0 runs from
  // 7.5 to 51, so 8 to 51.
  const Case cases[] = {
      {96, 0, 5, 5, 29, 29},        {96, 56, 125, 125, 29, 29},    {96, 102, 335, 215, 59, 29},
      {96, 112, 275, 245, 119, 29}, {144, 0, 8, 8, 43, 43},        {144, 56, 188, 188, 43, 43},
      {192, 0, 10, 10, 58, 58},     {192, 102, 670, 430, 118, 58}, {192, 112, 550, 490, 238, 58},
  };
  for (const Case& c : cases) {
    Form1->DpiChanged(c.dpi);
    const backend::AccessibleNode& node = Latest().nodes[c.tile];
    EXPECT_EQ((std::vector<int>{node.left, node.top, node.width, node.height}),
              (std::vector<int>{c.left, c.top, c.width, c.height}))
        << "tile " << c.tile << " at " << c.dpi << " dpi";
  }
}

TEST_F(AccessibleTreeTest, TheFocusFollowsTheKeysButNotTheMouse) {
  MoveOver(30);
  EXPECT_EQ(Trees().size(), 1u) << "the mouse lights tiles without telling a reader";
  EXPECT_EQ(Form1->HotTile, 30);

  struct Step {
    TKey key;
    TShiftState shift;
    int focused;
  };
  // The keys go on from the tile the mouse lit; a digit lights its tile once it is said.
  const Step steps[] = {{TKey::vkRight, 0, 31},    {TKey::vkHome, 0, 0},  {TKey::vkRight, 0, 1},
                        {TKey::vkTab, ssShift, 0}, {TKey::vkEnd, 0, 112}, {TKey::vk7, 0, 7}};
  for (const Step& s : steps) {
    const std::size_t before = Trees().size();
    Form1->KeyPressed(s.key, s.shift, false);
    Form1->KeyReleased(s.key, s.shift);
    if (s.key == TKey::vk7) Form1->TimerFired();  // 7 may begin 70 to 79: said after the pause
    ASSERT_EQ(Trees().size(), before + 1) << "one focus change, told once";
    EXPECT_EQ(Latest().focused, s.focused);
    EXPECT_EQ(Form1->HotTile, s.focused);
  }
  // A key that moves nowhere, and the mouse, change nothing a reader hears.
  const std::size_t before = Trees().size();
  Form1->KeyPressed(TKey::vkLeft, 0, false);  // 7 is on the first row; Left goes to 6
  Form1->KeyPressed(TKey::vkHome, 0, false);
  Form1->KeyPressed(TKey::vkLeft, 0, false);  // at the row's start: stays on 0
  MoveOver(90);
  EXPECT_EQ(Trees().size(), before + 2);
  EXPECT_EQ(Latest().focused, 0);
}

TEST_F(AccessibleTreeTest, AReadersFocusRequestCaptionsTheBoardAndLightsTheTileSilently) {
  Form1->AccessibleFocusRequested(56);
  EXPECT_TRUE(TilesLabelled);
  EXPECT_EQ(Form1->Tiles[101]->Caption(), u"1000");
  EXPECT_EQ(Form1->HotTile, 56);
  EXPECT_EQ(Form1->Tiles[56]->Color(), clWhite);
  EXPECT_EQ(Latest().focused, 56);
  EXPECT_TRUE(headless::SoundCalls().size() == 1u && headless::SoundCalls()[0].function == "PlaySoundA")
      << "the greeting only";
  // The keys go on from there.
  Form1->KeyPressed(TKey::vkDown, 0, false);
  EXPECT_EQ(Latest().focused, 69);
}

TEST_F(AccessibleTreeTest, AReadersActionDoesWhatAClickDoes) {
  headless::ClearRecords();  // forget the greeting
  Form1->AccessibleActionRequested(56);
  EXPECT_TRUE(TilesLabelled);
  EXPECT_EQ(SoundName, u"NUM_56");
  ASSERT_EQ(headless::SoundCalls().size(), 1u);
  EXPECT_EQ(headless::SoundCalls()[0].function, "sndPlaySoundA");
  EXPECT_EQ(Latest().focused, 56);

  Form1->AccessibleActionRequested(HomeTileIndex);
  EXPECT_EQ(headless::SoundCalls().size(), 1u) << "the link plays nothing";
  ASSERT_EQ(headless::ShellCalls().size(), 1u);
  EXPECT_EQ(headless::ShellCalls()[0].file, "http://" TALLYO_HOME_HOST "/Morvik.html");
}

TEST_F(AccessibleTreeTest, RequestsForNodesTheWindowDoesNotHaveAreIgnored) {
  headless::ClearRecords();
  for (int node : {-1, 113, 1000}) {
    Form1->AccessibleActionRequested(node);
    Form1->AccessibleFocusRequested(node);
  }
  EXPECT_FALSE(TilesLabelled);
  EXPECT_EQ(Form1->HotTile, -1);
  EXPECT_TRUE(headless::SoundCalls().empty());
  EXPECT_TRUE(headless::AccessibleTrees().empty());
}

TEST_F(AccessibleTreeTest, ClosingTellsAReaderTheTilesHaveGoneAndLaterRequestsFindNothing) {
  Form1->AccessibleFocusRequested(5);
  Form1->CloseRequested();
  EXPECT_TRUE(Latest().nodes.empty());
  EXPECT_EQ(Latest().focused, -1);
  headless::ClearRecords();
  Form1->AccessibleActionRequested(5);
  EXPECT_TRUE(headless::SoundCalls().empty());
  EXPECT_TRUE(headless::AccessibleTrees().empty());
}

}  // namespace

// The form layer on its own: only visible controls with a role are shown to a reader.
TEST(AccessibleFormTest, ControlsWithoutARoleAndHiddenOnesAreLeftOut) {
  TForm form{nullptr, TFormDefinition{}};
  form.SetCaption(u"Form");
  std::vector<TPanel*> panels;
  for (int i = 0; i < 4; ++i) {
    TPanel* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetLeft(10 * i);
    panel->SetWidth(10);
    panel->SetHeight(10);
    panel->SetAccessibleName(u"p" + Utf8ToString(std::to_string(i)));
    panels.push_back(panel);
  }
  panels[0]->SetAccessibleRole(TAccessibleRole::arButton);
  panels[2]->SetAccessibleRole(TAccessibleRole::arLink);
  panels[3]->SetAccessibleRole(TAccessibleRole::arButton);
  panels[3]->SetVisible(false);
  const backend::AccessibleTree tree = form.AccessibleTree();
  EXPECT_EQ(tree.name, u"Form");
  ASSERT_EQ(tree.nodes.size(), 2u);
  EXPECT_EQ(tree.nodes[0].name, u"p0");
  EXPECT_EQ(tree.nodes[1].name, u"p2");
  EXPECT_EQ(tree.nodes[1].role, backend::AccessibleRole::Link);
  EXPECT_EQ(tree.nodes[1].left, 20);
  // Node indexes count the shown controls only: node 1 is the link.
  form.SetActiveControl(panels[2]);
  EXPECT_EQ(form.AccessibleTree().focused, 1);
}
