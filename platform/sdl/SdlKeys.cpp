// Translating SDL key codes: the arrows, Tab, Home, End, Enter, Space, the digits of both the
// main keys and the keypad, F11 and Esc, and practice's F2 and R.
#include "SdlKeys.h"

namespace sdl {

std::optional<backend::Key> KeyOf(SDL_Keycode key) {
  using backend::Key;
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_KP_0: return Key::Digit0;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_TAB: return Key::Tab;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F11: return Key::F11;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F2: return Key::F2;
    case SDLK_r: return Key::R;
    default: return std::nullopt;
  }
}

unsigned ModifiersOf(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? backend::ShiftHeld : 0u) | ((mod & KMOD_CTRL) ? backend::ControlHeld : 0u) |
         ((mod & KMOD_ALT) ? backend::AltHeld : 0u);
}

}  // namespace sdl
