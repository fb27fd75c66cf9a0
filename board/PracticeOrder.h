// What practice asks: the tiles of the range a teacher picked, in a random order that asks no
// number twice in a round and every number before any comes again.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

enum class PracticeRange { UpToTen, UpToTwenty, UpToHundred, Ordinals, Everything };

// The range a command line or an address names: "0-10", "0-20", "0-100", "ordinals"; nothing
// for any other name.
std::optional<PracticeRange> PracticeRangeNamed(std::string_view name);

// The tiles a range asks for, in board order. Everything is every tile but the home tile.
std::vector<int> TilesOf(PracticeRange range);

// The seed of the order: TALLYO_PRACTICE_SEED where it is a whole number (for tests, which
// then hear the same order each run), otherwise a random one.
std::uint32_t PracticeSeed();

class PracticeOrder {
 public:
  static constexpr int LongestRound = 10;

  PracticeOrder(PracticeRange range, std::uint32_t seed);

  // Ten, or the whole range where it has fewer tiles.
  int RoundSize() const { return roundSize_; }
  // The next tile asked; a new round starts after every RoundSize of them.
  int Next();

 private:
  void Shuffle();

  std::vector<int> tiles_;
  int roundSize_;
  std::mt19937 random_;
  std::vector<int> unasked_;  // this pass through the range, taken from the back
  std::vector<int> round_;    // asked in this round so far
};
