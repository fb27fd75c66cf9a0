// Typed digits gathered into the number of a tile, with the pause's timer fired by the test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/TileTable.h"
#include "board/TypedNumber.h"

namespace {

// The test's own timer: it remembers whether it runs, and the test says when it fires.
class FakeTimer : public TypedNumber::Timer {
 public:
  void Start(unsigned ms) override { runningMs = ms; }
  void Stop() override { runningMs = 0; }
  unsigned runningMs = 0;
};

// What typing does: a string of digits and pauses ('.'), the tiles chosen, in order, and
// whether the last digits still wait for a pause.
struct Typing {
  const char* keys;
  std::vector<int> tiles;
  bool waiting = false;
};

const Typing Typings[] = {
    {"56", {56}},     // nothing longer begins with 56: chosen at once
    {"5", {}, true},  // 50 to 59 begin with 5: it waits
    {"5.", {5}},        {"0", {0}},
    {"10", {}, true},  // 100, 1000 and 1000000 begin with 10: the pause decides
    {"10.", {10}},      {"1.", {1}},
    {"100.", {100}},    {"1000", {}, true},  // 1000000 begins with 1000
    {"1000.", {101}},   {"1000000", {102}},  // nothing longer: at once
    {"10000.", {}},                          // no tile shows 10000
    {"101.", {1}},                           // 101 is no number on the board: the 1 starts again
    {"1005", {}, true},                      // the 5 begins anew, and waits
    {"1005.", {5}},     {"1.2.", {1, 2}},    // a digit after the pause starts a new number
    {"5634", {56, 34}}, {"99100.", {99, 100}},
    {"...", {}},
};

std::vector<int> Type(const char* keys, FakeTimer& timer) {
  TypedNumber typed(timer);
  std::vector<int> chosen;
  for (const char* key = keys; *key; ++key) {
    std::optional<int> tile;
    if (*key == '.') {
      if (timer.runningMs) tile = typed.Paused();
    } else {
      tile = typed.Digit(*key - '0');
    }
    if (tile) chosen.push_back(*tile);
  }
  return chosen;
}

TEST(TypedNumber, DigitsChooseTheTileOfTheirNumber) {
  for (const Typing& t : Typings) {
    FakeTimer timer;
    EXPECT_EQ(Type(t.keys, timer), t.tiles) << "typed " << t.keys;
    EXPECT_EQ(timer.runningMs != 0, t.waiting) << "typed " << t.keys;
  }
}

TEST(TypedNumber, TheChosenTileShowsTheTypedNumber) {
  for (const char* keys : {"7.", "42", "100.", "1000.", "1000000"}) {
    FakeTimer timer;
    const std::vector<int> tiles = Type(keys, timer);
    ASSERT_EQ(tiles.size(), 1u) << keys;
    std::string digits(keys);
    if (digits.back() == '.') digits.pop_back();
    EXPECT_EQ(std::to_string(NumberOnTile(tiles[0])), digits);
  }
}

TEST(TypedNumber, OnlyADigitThatMayGrowStartsThePause) {
  FakeTimer timer;
  TypedNumber typed(timer);
  EXPECT_EQ(typed.Digit(1), std::nullopt);
  EXPECT_EQ(timer.runningMs, TypedNumber::PauseMs);
  timer.runningMs = 1;  // a second digit must start it afresh
  EXPECT_EQ(typed.Digit(0), std::nullopt);
  EXPECT_EQ(timer.runningMs, TypedNumber::PauseMs);
  EXPECT_EQ(typed.Digit(7), std::nullopt);  // 107 is no number: the 7 begins anew
  EXPECT_EQ(timer.runningMs, TypedNumber::PauseMs);
  EXPECT_EQ(typed.Digit(3), 73);
  EXPECT_EQ(timer.runningMs, 0u);
}

}  // namespace
