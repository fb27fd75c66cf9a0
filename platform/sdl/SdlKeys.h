// SDL's keys as the window's owner knows them.
#pragma once

#include <SDL.h>

#include <optional>

#include "backend.h"

namespace sdl {

// The key the owner listens to, or nothing for any other.
std::optional<backend::Key> KeyOf(SDL_Keycode key);
// SDL's modifier state as backend::KeyModifier flags.
unsigned ModifiersOf(Uint16 mod);

}  // namespace sdl
