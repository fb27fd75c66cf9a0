// Keyboard moves over the board's geometry: rows, their ends, and the wider tiles of the last rows.
#include <gtest/gtest.h>

#include "board/KeyboardNavigation.h"
#include "board/TileTable.h"

namespace {

struct Move {
  int from;
  TileMove move;
  int to;
};

using M = TileMove;

// clang-format off
const Move Moves[] = {
    {0, M::Right, 1},      {1, M::Left, 0},       {0, M::Left, 0},       {12, M::Right, 12},
    {13, M::Left, 13},     {25, M::Right, 25},    {100, M::Right, 101},  {101, M::Right, 102},
    {102, M::Right, 102},  {111, M::Right, 112},  {112, M::Right, 112},  {103, M::Left, 103},
    {0, M::Down, 13},      {13, M::Up, 0},        {5, M::Up, 5},         {56, M::Down, 69},
    {12, M::Down, 25},     {107, M::Down, 107},   {112, M::Down, 112},   {91, M::Down, 103},
    {100, M::Down, 111},   {101, M::Down, 112},   {102, M::Down, 112},   {112, M::Up, 101},
    {89, M::Down, 102},    {90, M::Down, 102},    {102, M::Up, 89},      {101, M::Up, 88},
    {111, M::Up, 99},      {103, M::Up, 91},
    {0, M::Next, 1},       {111, M::Next, 112},   {112, M::Next, 0},     {0, M::Previous, 112},
    {50, M::Previous, 49}, {70, M::First, 0},     {70, M::Last, 112},
};
// clang-format on

TEST(KeyboardNavigation, MovesFollowTheBoard) {
  for (const Move& m : Moves) {
    EXPECT_EQ(TileAfterMove(m.from, m.move), m.to)
        << "from " << m.from << " move " << static_cast<int>(m.move);
  }
}

// Up from the tile reached by Down lands in the starting column wherever both rows have one.
TEST(KeyboardNavigation, UpUndoesDownOverTheFullRows) {
  for (int from = 0; from < 78; ++from) {
    EXPECT_EQ(TileAfterMove(TileAfterMove(from, M::Down), M::Up), from) << "from " << from;
  }
}

TEST(KeyboardNavigation, TabVisitsEveryTileOnceBeforeComingBack) {
  int tile = 0;
  for (int step = 1; step < TileCount; ++step) {
    tile = TileAfterMove(tile, M::Next);
    ASSERT_EQ(tile, step);
    EXPECT_EQ(TileAfterMove(tile, M::Previous), step - 1);
  }
  EXPECT_EQ(TileAfterMove(tile, M::Next), 0);
}

}  // namespace
