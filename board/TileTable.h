// The board: where each of the 113 tiles sits, how wide it is, its type size and its colour in
// the opening picture.
#pragma once

#include "vcl/Graphics.h"

constexpr int TileCount = 113;
constexpr int HomeTileIndex = 112;

constexpr int TopMargin = 5;   // top edge of the first row
constexpr int LeftMargin = 5;  // left edge of the first column
constexpr int TilePitch = 30;  // a 29-pixel tile and a 1-pixel gap
constexpr int TileSize = 29;
constexpr int BoardColumns = 13;
constexpr int BoardRows = 9;

// Tiles come in bands: runs of consecutive indexes along one row.
struct TileBand {
  int first, last;  // tile indexes, inclusive
  int row, column;  // cell of the band's first tile
  int width;        // pixels, for every tile of the band
  int fontSize;     // points
};

// clang-format off
constexpr TileBand TileBands[] = {
    /* first last row column width size */
    {    0,   12,  0,     0,   29,  10},
    {   13,   25,  1,     0,   29,  10},
    {   26,   38,  2,     0,   29,  10},
    {   39,   51,  3,     0,   29,  10},
    {   52,   64,  4,     0,   29,  10},
    {   65,   77,  5,     0,   29,  10},
    {   78,   90,  6,     0,   29,  10},
    {   91,  100,  7,     0,   29,  10},
    {  101,  101,  7,    10,   29,  11},  // "1000"
    {  102,  102,  7,    11,   59,  11},  // "1000000", two cells
    {  103,  111,  8,     0,   29,  10},  // the ordinals one to nine
    {  112,  112,  8,     9,  119,  11},  // the home page, four cells
};
// clang-format on

// The opening picture: these tiles are white, every other one navy. Together they draw navy and
// white stripes with a white cross on a navy square in the upper left.
struct TileRun {
  int first, last;
};

constexpr TileRun PictureWhiteTiles[] = {
    {2, 2}, {15, 15}, {18, 30}, {41, 41}, {44, 51}, {54, 54}, {65, 77}, {91, 102},
};

struct TileBounds {
  int left, top, width, height;
  int fontSize;
};

constexpr const TileBand& BandOf(int index) {
  for (const TileBand& band : TileBands) {
    if (index >= band.first && index <= band.last) return band;
  }
  return TileBands[0];  // unreachable for 0..TileCount-1
}

constexpr TileBounds BoundsOf(int index) {
  const TileBand& band = BandOf(index);
  const int column = band.column + (index - band.first);
  return {LeftMargin + TilePitch * column, TopMargin + TilePitch * band.row, band.width, TileSize,
          band.fontSize};
}

constexpr vcl::TColor PictureColorOf(int index) {
  for (const TileRun& run : PictureWhiteTiles) {
    if (index >= run.first && index <= run.last) return vcl::clWhite;
  }
  return vcl::clNavy;
}

// The number a tile shows and says, or -1 for the ordinals and the home tile.
constexpr long NumberOnTile(int index) {
  if (index >= 0 && index <= 100) return index;
  if (index == 101) return 1000;
  if (index == 102) return 1000000;
  return -1;
}

// The client area the board needs: the tiles and the same margin on the right and bottom.
constexpr int BoardClientWidth = LeftMargin + TilePitch * BoardColumns - 1 + LeftMargin;
constexpr int BoardClientHeight = TopMargin + TilePitch * BoardRows - 1 + TopMargin;
static_assert(BoardClientWidth == 399 && BoardClientHeight == 279);
static_assert(BoundsOf(HomeTileIndex).left == 275 && BoundsOf(HomeTileIndex).top == 245);
