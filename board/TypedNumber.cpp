// Typed digits matched against the numbers the tiles show, from the board's own table.
#include "board/TypedNumber.h"

#include <string>
#include <utility>

#include "board/TileTable.h"

namespace {

std::optional<int> TileShowing(const std::string& digits) {
  for (int i = 0; i < TileCount; ++i) {
    if (NumberOnTile(i) >= 0 && std::to_string(NumberOnTile(i)) == digits) return i;
  }
  return std::nullopt;
}

bool BeginsLongerNumber(const std::string& digits) {
  for (int i = 0; i < TileCount; ++i) {
    if (NumberOnTile(i) < 0) continue;
    const std::string number = std::to_string(NumberOnTile(i));
    if (number.size() > digits.size() && number.starts_with(digits)) return true;
  }
  return false;
}

bool BeginsSomeNumber(const std::string& digits) {
  return TileShowing(digits).has_value() || BeginsLongerNumber(digits);
}

}  // namespace

std::optional<int> TypedNumber::Digit(int digit) {
  digits_ += static_cast<char>('0' + digit);
  if (!BeginsSomeNumber(digits_)) digits_ = std::string(1, static_cast<char>('0' + digit));
  if (BeginsLongerNumber(digits_)) {
    timer_.Start(PauseMs);
    return std::nullopt;
  }
  timer_.Stop();
  return TileShowing(std::exchange(digits_, std::string()));
}

std::optional<int> TypedNumber::Paused() {
  timer_.Stop();
  return TileShowing(std::exchange(digits_, std::string()));
}
