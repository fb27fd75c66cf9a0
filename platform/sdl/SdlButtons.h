// Mouse buttons as X itself reports them, for the window's owner.
#pragma once

#include <SDL.h>

#include "backend.h"

namespace sdl {

// SDL drops a press of a button it believes held, and it can believe so for good: it lets go
// of the pointer as it comes back into the window, so a release off the window goes to another
// window. On X11 the buttons are therefore taken from X's own events, each of which also says
// which buttons are down: a button held here that X reports up was released where this window
// could not hear it, and the owner hears it released off the window.
class XButtons {
 public:
  // True when the window is an X11 one and its buttons come through Translate from now on.
  bool Start(SDL_Window* window);
  // Reports what an SDL_SYSWMEVENT says of the buttons, and true when it was about them.
  bool Translate(const SDL_SysWMmsg& message, backend::WindowOwner& owner);

 private:
  unsigned long window_ = 0;  // the X window
  unsigned held_ = 0;         // X's button masks of the presses the owner has heard
};

}  // namespace sdl
