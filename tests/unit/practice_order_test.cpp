// What practice asks: each range's tiles, rounds without repeats, every tile before any comes
// again, a random order that one environment variable fixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "board/PracticeOrder.h"
#include "board/TileTable.h"

namespace {

std::vector<int> TileRun(int first, int last) {
  std::vector<int> tiles;
  for (int tile = first; tile <= last; ++tile) tiles.push_back(tile);
  return tiles;
}

struct RangeCase {
  const char* name;  // as a command line names it; null for everything
  PracticeRange range;
  std::vector<int> tiles;
  int roundSize;
};

const RangeCase Ranges[] = {
    {"0-10", PracticeRange::UpToTen, TileRun(0, 10), 10},
    {"0-20", PracticeRange::UpToTwenty, TileRun(0, 20), 10},
    {"0-100", PracticeRange::UpToHundred, TileRun(0, 100), 10},
    {"ordinals", PracticeRange::Ordinals, TileRun(103, 111), 9},
    {nullptr, PracticeRange::Everything, TileRun(0, 111), 10},  // 0-100, 1000, 1000000, the ordinals
};

TEST(PracticeOrder, EachRangeAsksItsOwnTiles) {
  for (const RangeCase& r : Ranges) {
    SCOPED_TRACE(r.name ? r.name : "everything");
    EXPECT_EQ(TilesOf(r.range), r.tiles);
    EXPECT_EQ(PracticeOrder(r.range, 1).RoundSize(), r.roundSize);
    if (r.name) {
      EXPECT_EQ(PracticeRangeNamed(r.name), r.range);
    }
  }
  const std::vector<int> everything = TilesOf(PracticeRange::Everything);
  EXPECT_EQ(std::count(everything.begin(), everything.end(), HomeTileIndex), 0);
}

TEST(PracticeOrder, OnlyTheRangesOwnNamesAreRanges) {
  for (const char* name : {"", "0-1000", "0-10 ", "Ordinals", "0_10", "everything", "1-10"})
    EXPECT_EQ(PracticeRangeNamed(name), std::nullopt) << '"' << name << '"';
}

// Over several passes through each range and several seeds: every round without a repeat, and
// every pass (as many questions as the range has tiles) asks each tile exactly once.
TEST(PracticeOrder, NoRepeatInARoundAndEveryTileBeforeAnyRepeats) {
  for (const RangeCase& r : Ranges) {
    for (std::uint32_t seed : {1u, 2u, 3u, 47u, 1000u}) {
      SCOPED_TRACE(::testing::Message() << (r.name ? r.name : "everything") << " seed " << seed);
      PracticeOrder order(r.range, seed);
      const int passes = 4, count = static_cast<int>(r.tiles.size());
      std::vector<int> asked;
      for (int i = 0; i < passes * count; ++i) asked.push_back(order.Next());
      for (int round = 0; (round + 1) * r.roundSize <= passes * count; ++round) {
        const std::set<int> once(asked.begin() + round * r.roundSize,
                                 asked.begin() + (round + 1) * r.roundSize);
        EXPECT_EQ(static_cast<int>(once.size()), r.roundSize) << "round " << round;
      }
      for (int pass = 0; pass < passes; ++pass) {
        std::vector<int> tiles(asked.begin() + pass * count, asked.begin() + (pass + 1) * count);
        std::sort(tiles.begin(), tiles.end());
        EXPECT_EQ(tiles, r.tiles) << "pass " << pass;
      }
    }
  }
}

TEST(PracticeOrder, TheOrderIsRandomAndASeedRepeatsIt) {
  const auto first = [](std::uint32_t seed) {
    PracticeOrder order(PracticeRange::UpToHundred, seed);
    std::vector<int> asked;
    for (int i = 0; i < 20; ++i) asked.push_back(order.Next());
    return asked;
  };
  EXPECT_EQ(first(5), first(5));
  EXPECT_NE(first(5), first(6));
  const std::vector<int> boardOrder = TileRun(0, 19);
  EXPECT_NE(first(5), boardOrder);
}

TEST(PracticeOrder, TheEnvironmentFixesTheSeedOnlyWithAWholeNumber) {
  ASSERT_EQ(setenv("TALLYO_PRACTICE_SEED", "47", 1), 0);
  EXPECT_EQ(PracticeSeed(), 47u);
  EXPECT_EQ(PracticeSeed(), 47u);
  // Anything else is no seed: the choice is random, and two of them differ (but for a chance
  // in four billion).
  for (const char* notANumber : {"", "-3", "47x", " 47", "seed"}) {
    ASSERT_EQ(setenv("TALLYO_PRACTICE_SEED", notANumber, 1), 0);
    EXPECT_NE(PracticeSeed(), PracticeSeed()) << '"' << notANumber << '"';
  }
  ASSERT_EQ(unsetenv("TALLYO_PRACTICE_SEED"), 0);
  EXPECT_NE(PracticeSeed(), PracticeSeed());
}

}  // namespace
