// The practice's ranges and the order of its questions.
#include "board/PracticeOrder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/TileTable.h"

std::optional<PracticeRange> PracticeRangeNamed(std::string_view name) {
  if (name == "0-10") return PracticeRange::UpToTen;
  if (name == "0-20") return PracticeRange::UpToTwenty;
  if (name == "0-100") return PracticeRange::UpToHundred;
  if (name == "ordinals") return PracticeRange::Ordinals;
  return std::nullopt;
}

static std::vector<int> TileRun(int first, int last) {
  std::vector<int> tiles;
  for (int tile = first; tile <= last; ++tile) tiles.push_back(tile);
  return tiles;
}

std::vector<int> TilesOf(PracticeRange range) {
  switch (range) {
    case PracticeRange::UpToTen: return TileRun(0, 10);
    case PracticeRange::UpToTwenty: return TileRun(0, 20);
    case PracticeRange::UpToHundred: return TileRun(0, 100);
    case PracticeRange::Ordinals: return TileRun(103, 111);
    case PracticeRange::Everything: break;
  }
  return TileRun(0, HomeTileIndex - 1);
}

std::uint32_t PracticeSeed() {
  if (const char* fixed = std::getenv("TALLYO_PRACTICE_SEED")) {
    char* end = nullptr;
    const unsigned long seed = std::strtoul(fixed, &end, 10);
    if (*fixed >= '0' && *fixed <= '9' && *end == '\0') return static_cast<std::uint32_t>(seed);
  }
  return std::random_device{}();
}

PracticeOrder::PracticeOrder(PracticeRange range, std::uint32_t seed)
    : tiles_(TilesOf(range)),
      roundSize_(std::min(LongestRound, static_cast<int>(tiles_.size()))),
      random_(seed) {}

// A new pass through the range. The tiles already asked in this round go last, so that the round
// asks none of them twice.
void PracticeOrder::Shuffle() {
  unasked_ = tiles_;
  std::shuffle(unasked_.begin(), unasked_.end(), random_);
  std::stable_partition(unasked_.begin(), unasked_.end(), [this](int tile) {
    return std::find(round_.begin(), round_.end(), tile) != round_.end();
  });
}

int PracticeOrder::Next() {
  if (static_cast<int>(round_.size()) == roundSize_) round_.clear();
  if (unasked_.empty()) Shuffle();
  const int tile = unasked_.back();
  unasked_.pop_back();
  round_.push_back(tile);
  return tile;
}
