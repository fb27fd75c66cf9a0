// The arrows, Tab, Home, End, Enter, Space, the digits and practice's F2 and R, by the character or name the
// browser gives (KeyboardEvent.key), so a digit is the digit on any keyboard layout, the keypad's among them.
#include "WebKeys.h"

namespace web {

std::optional<backend::Key> KeyOf(std::string_view key) {
  using backend::Key;
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (key[0] - '0'));
  if (key == "ArrowLeft") return Key::Left;
  if (key == "ArrowRight") return Key::Right;
  if (key == "ArrowUp") return Key::Up;
  if (key == "ArrowDown") return Key::Down;
  if (key == "Tab") return Key::Tab;
  if (key == "Home") return Key::Home;
  if (key == "End") return Key::End;
  if (key == "Enter") return Key::Enter;
  if (key == " " || key == "Spacebar") return Key::Space;
  if (key == "F2") return Key::F2;
  if (key == "r" || key == "R") return Key::R;
  return std::nullopt;
}

}  // namespace web
