// Putting the window on the screen without waiting for good on the window manager.
#pragma once

#include <SDL.h>

namespace sdl {

// Maps the window itself and waits until the window manager has shown it, asking again every
// second: a window manager still starting (as at a login, where the session starts the board
// beside it) may lose the first request. SDL_ShowWindow waits for the map with no deadline unless
// it finds the window mapped already. Answers false, unmapped, when the program is asked to end
// meanwhile.
bool MapUntilShown(SDL_Window* window);

}  // namespace sdl
