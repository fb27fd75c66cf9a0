// Full screen on X11: SDL asks the window manager for _NET_WM_STATE_FULLSCREEN, and the window
// manager answers by giving the window the screen's size. That size, heard while full screen is
// asked for, is the answer; the state property it also sets may come before or after it, so it
// is not waited for (a click in between would land on the board as it was).
#include "SdlFullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace sdl {

namespace {

bool X11Window(SDL_Window* window, Display*& display, Window& x11) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return true;
}

// Whether a window's atom-list property holds the atom.
bool ListHas(Display* display, Window window, const char* list, const char* atom) {
  const Atom property = XInternAtom(display, list, True), wanted = XInternAtom(display, atom, True);
  if (property == None || wanted == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

// A window manager that names full screen among what it does; without one, X leaves the window
// as it is and says nothing.
bool WindowManagerDoesFullScreen(Display* display) {
  return ListHas(display, DefaultRootWindow(display), "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN");
}

}  // namespace

bool FullScreen::Ask(SDL_Window* window, bool fullScreen) {
  Display* display = nullptr;
  Window x11 = 0;
  if (fullScreen && X11Window(window, display, x11) && !WindowManagerDoesFullScreen(display)) {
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
