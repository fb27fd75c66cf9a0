// Full screen on X11: SDL asks the window manager for _NET_WM_STATE_FULLSCREEN, and the window
// manager answers by giving the window the screen's size. That size, heard while full screen is
// asked for, is the answer; the state property it also sets may come before or after it, so it
// is not waited for (a click in between would land on the board as it was).
#include "SdlFullScreen.h"

#include <cstdio>

#include "SdlFrame.h"

namespace sdl {

bool FullScreen::Ask(SDL_Window* window, bool fullScreen) {
  if (fullScreen && !WindowManagerDoesFullScreen(window)) {
    std::fputs("tallyo47: cannot go full screen: no window manager here offers it\n", stderr);
    return false;
  }
  if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "tallyo47: cannot %s full screen: %s\n", fullScreen ? "go" : "leave",
                 SDL_GetError());
    return false;
  }
  return true;
}

void FullScreen::Check(SDL_Window* window, backend::WindowOwner& owner) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (full == told_ && (!full || (width == width_ && height == height_))) return;
  told_ = full;
  width_ = width;
  height_ = height;
  owner.FullScreenChanged(full, width, height);
}

}  // namespace sdl
