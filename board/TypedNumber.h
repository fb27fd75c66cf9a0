// Digits typed on the keyboard, gathered into the number of a tile.
#pragma once

#include <optional>
#include <string>

#include "board/OneShotTimer.h"

// Digits typed within a pause of each other make one number. It is chosen as soon as no longer
// number on the board begins with them, or else when the pause comes. A digit that makes no
// number on the board drops the ones before it and begins a new number.
class TypedNumber {
 public:
  // The one-shot timer that marks the pause; Start restarts it.
  using Timer = OneShotTimer;

  static constexpr unsigned PauseMs = 1000;

  explicit TypedNumber(Timer& timer) : timer_(timer) {}

  // A digit 0..9 typed: the tile chosen now, if any.
  std::optional<int> Digit(int digit);
  // The timer has fired: the tile of the digits typed, if they make a number on the board.
  std::optional<int> Paused();

 private:
  Timer& timer_;
  std::string digits_;
};
