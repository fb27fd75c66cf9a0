// Full screen on the desktop: asked of the window manager through SDL (the desktop's own size, no
// change of mode), and told to the window's owner once the window manager has made it so.
#pragma once

#include <SDL.h>

#include "backend.h"

namespace sdl {

class FullScreen {
 public:
  // Asks for it, or for the window back; false, with a line on standard error, where the
  // desktop cannot do it.
  static bool Ask(SDL_Window* window, bool fullScreen);

  // The window's size has changed: the owner hears of full screen entered or left, and of a new
  // size while full screen, once each.
  void Check(SDL_Window* window, backend::WindowOwner& owner);

 private:
  bool told_ = false;  // the owner was last told: full screen
  int width_ = 0, height_ = 0;
};

}  // namespace sdl
