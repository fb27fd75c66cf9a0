// Full screen on X11: the window manager's _NET_WM_STATE_FULLSCREEN, which SDL asks for, is what
// says the window is full screen; SDL's own flag says only what was asked.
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

bool IsFullScreenNow(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  return ListHas(display, x11, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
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
  const bool full = IsFullScreenNow(window);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (full == told_ && (!full || (width == width_ && height == height_))) return;
  told_ = full;
  width_ = width;
  height_ = height;
  owner.FullScreenChanged(full, width, height);
}

bool FullScreen::IsStateChange(const SDL_SysWMmsg& message, SDL_Window* window) {
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != PropertyNotify) return false;
  Display* display = nullptr;
  Window x11 = 0;
  const XPropertyEvent& event = message.msg.x11.event.xproperty;
  return X11Window(window, display, x11) && event.window == x11 &&
         event.atom == XInternAtom(display, "_NET_WM_STATE", True);
}

}  // namespace sdl
