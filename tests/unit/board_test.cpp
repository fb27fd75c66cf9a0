// The tile board on a real main window: where the tiles are, the opening picture, the captions,
// and freeing them.
#include <gtest/gtest.h>

#include <set>

#include "MainWindowFixture.h"

namespace {

using BoardTest = MainWindowTest;

// The slots are null until the tiles are built, so code that runs before the window is shown must
// not follow them.
TEST_F(BoardTest, TheWindowStartsWithEmptySlotsAndItsOuterSize) {
  for (const TPanel* tile : Form1->Tiles) EXPECT_EQ(tile, nullptr);
  EXPECT_EQ(Form1->Width(), 405);
  EXPECT_EQ(Form1->Height(), 308);
  EXPECT_EQ(Form1->Caption(), u"Tallyo_47");
  EXPECT_EQ(Form1->Color(), clNavy);
  EXPECT_EQ(Form1->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(Form1->BorderIcons(), TBorderIcons{biSystemMenu | biMinimize});
  EXPECT_EQ(Form1->Position(), TPosition::poDesktopCenter);
}

TEST_F(BoardTest, ShowingTheWindowBuildsEveryTileInItsPlace) {
  struct Expected {
    int index, left, top, width, points;
  };
  // Tiles sit on a 30-pixel pitch from 5, thirteen to a row at first: tile 56 is 4 * 13 + 4, so
  // row 4, column 4, and both its edges are 5 + 4 * 30 = 125. A wider tile also covers the gaps
  // between the columns it spans: 102 takes two, 2 * 30 - 1 = 59, and 112 takes four, 4 * 30 - 1 =
  // 119.
  const Expected expected[] = {
      {0, 5, 5, 29, 10},        {12, 365, 5, 29, 10},    {13, 5, 35, 29, 10},   {38, 365, 65, 29, 10},
      {56, 125, 125, 29, 10},   {90, 365, 185, 29, 10},  {91, 5, 215, 29, 10},  {100, 275, 215, 29, 10},
      {101, 305, 215, 29, 11},  {102, 335, 215, 59, 11}, {103, 5, 245, 29, 10}, {111, 245, 245, 29, 10},
      {112, 275, 245, 119, 11},
  };
  Form1->Show();
  ASSERT_EQ(Form1->Controls().size(), static_cast<std::size_t>(TileCount));
  for (const Expected& e : expected) {
    const TPanel* tile = Form1->Tiles[e.index];
    // An assertion rather than an expectation, since the lines below dereference the tile.
    ASSERT_NE(tile, nullptr) << e.index;
    EXPECT_EQ(tile->Left(), e.left) << "tile " << e.index;
    EXPECT_EQ(tile->Top(), e.top) << "tile " << e.index;
    EXPECT_EQ(tile->Width(), e.width) << "tile " << e.index;
    EXPECT_EQ(tile->Height(), 29) << "tile " << e.index;
    EXPECT_EQ(tile->Font().Size(), e.points) << "tile " << e.index;
  }
}

TEST_F(BoardTest, TilesDoNotOverlapAndStayInsideTheBoard) {
  Form1->BuildTiles();
  for (int i = 0; i < TileCount; ++i) {
    const TPanel* a = Form1->Tiles[i];
    EXPECT_EQ(a->Tag, i);
    EXPECT_EQ(a->Parent(), Form1);
    EXPECT_TRUE(a->Visible());
    EXPECT_GE(a->Left(), 5);
    EXPECT_GE(a->Top(), 5);
    // The last tile sets both limits: 275 + 119 = 394 across and 245 + 29 = 274 down.
    EXPECT_LE(a->Left() + a->Width(), 394) << "tile " << i;
    EXPECT_LE(a->Top() + a->Height(), 274) << "tile " << i;
    for (int j = i + 1; j < TileCount; ++j) {
      const TPanel* b = Form1->Tiles[j];
      // Two rectangles are apart when one ends at or before the other's start on either axis; the
      // right and bottom edges are exclusive, so tiles that merely touch would pass.
      const bool apart = a->Left() + a->Width() <= b->Left() || b->Left() + b->Width() <= a->Left() ||
                         a->Top() + a->Height() <= b->Top() || b->Top() + b->Height() <= a->Top();
      EXPECT_TRUE(apart) << "tiles " << i << " and " << j << " overlap";
    }
  }
}

// The opening picture, row by row: which columns of each row are white.
bool WhiteInPicture(int row, int column) {
  switch (row) {
    case 0:
    case 4: return column == 2;
    case 1:
    case 3: return column == 2 || column >= 5;
    // The bar of the cross, whose upright is column 2 in rows 0 to 4; the columns right of it stay
    // navy, between the stripes of rows 1 and 3.
    case 2: return column <= 4;
    case 5:
    case 7: return true;
    default: return false;
  }
}

TEST_F(BoardTest, BuiltTilesShowThePictureWithoutText) {
  Form1->BuildTiles();
  for (int i = 0; i < TileCount; ++i) {
    const TPanel* tile = Form1->Tiles[i];
    // Recovers the grid cell from the position. A wide tile counts by its leftmost column: tile
    // 102 at 335 gives 330 / 30 = 11.
    const int row = (tile->Top() - 5) / 30, column = (tile->Left() - 5) / 30;
    EXPECT_EQ(tile->Color(), WhiteInPicture(row, column) ? clWhite : clNavy) << "tile " << i;
    EXPECT_TRUE(tile->Caption().empty()) << "tile " << i;
    EXPECT_EQ(tile->Font().Color(), clWhite);
    EXPECT_EQ(tile->Font().Name(), u"Arial");
    EXPECT_EQ(tile->Font().Style(), TFontStyles{fsBold});
    EXPECT_EQ(tile->Cursor(), TCursor::crHandPoint);
    EXPECT_FALSE(tile->ParentColor());
    EXPECT_FALSE(tile->ParentBackground());
    EXPECT_TRUE(tile->DoubleBuffered());
    EXPECT_EQ(tile->BevelOuter(), TBevelCut::bvRaised);
  }
  EXPECT_EQ(Form1->Tiles[101]->Color(), clWhite);
  EXPECT_EQ(Form1->Tiles[102]->Color(), clWhite);
  EXPECT_EQ(Form1->Tiles[HomeTileIndex]->Color(), clNavy);
}

// Labelling also has to repaint the picture's white tiles navy, or their white captions could not
// be seen.
TEST_F(BoardTest, LabellingCaptionsEveryTileNavyWithWhiteText) {
  Form1->BuildTiles();
  Form1->LabelTiles();
  const char16_t* const ordinals[] = {u"1-\u0439", u"2-\u0439", u"3-\u0439", u"4-\u0439", u"5-\u0439",
                                      u"6-\u0439", u"7-\u0439", u"8-\u0439", u"9-\u0439"};
  for (int i = 0; i < TileCount; ++i) {
    // Tile 103 takes ordinals[0] and tile 111 takes ordinals[8], the last, which leaves only 112
    // for the link's caption.
    const TPanel* tile = Form1->Tiles[i];
    String expected = i <= 100   ? Utf8ToString(std::to_string(i))
                      : i == 101 ? u"1000"
                      : i == 102 ? u"1000000"
                      : i <= 111 ? ordinals[i - 103]
                                 : u">>Homepage>>";
    EXPECT_EQ(tile->Caption(), expected) << "tile " << i;
    EXPECT_EQ(tile->Color(), clNavy) << "tile " << i;
    EXPECT_EQ(tile->Font().Color(), clWhite) << "tile " << i;
  }
}

TEST_F(BoardTest, FreeingEmptiesEverySlotAndASecondFreeIsHarmless) {
  Form1->BuildTiles();
  Form1->FreeTiles();
  for (const TPanel* tile : Form1->Tiles) EXPECT_EQ(tile, nullptr);
  // The form's list of controls must empty along with the slots, or it would still hold pointers
  // to freed panels.
  EXPECT_TRUE(Form1->Controls().empty());
  Form1->FreeTiles();
  EXPECT_TRUE(Form1->Controls().empty());
}

TEST_F(BoardTest, ClosingTheWindowFreesTheTiles) {
  Form1->Show();
  // The form itself outlives its closing, as it is still read below; only its tiles go.
  Form1->Close();
  for (const TPanel* tile : Form1->Tiles) EXPECT_EQ(tile, nullptr);
  EXPECT_TRUE(Form1->Controls().empty());
}

}  // namespace
