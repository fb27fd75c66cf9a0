// Putting the window on the screen without waiting for good on the window manager.
#include "SdlMapping.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "SdlEndSignals.h"

namespace sdl {

namespace {

constexpr Uint32 kAskAgainMs = 1000;
// Mapped inside a frame not yet shown: a moment for the window manager to show it, since SDL
// gives the focus to a window itself where it found no window manager, and the server refuses
// that for a window it does not show.
constexpr Uint32 kFramedWaitMs = 500;
constexpr Uint32 kPollMs = 2;

int MapState(Display* display, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) ? attributes.map_state : IsUnmapped;
}

}  // namespace

bool MapUntilShown(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Window x11 = info.info.x11.window;
  XMapRaised(display, x11);
  Uint32 askedAt = SDL_GetTicks(), mappedAt = 0;
  for (;;) {
    const int state = MapState(display, x11);  // a round trip: the server has seen the request
    if (state == IsViewable) return true;
    if (EndRequested()) return state != IsUnmapped;
    const Uint32 now = SDL_GetTicks();
    if (state == IsUnviewable) {
      if (!mappedAt) mappedAt = now;
      if (now - mappedAt >= kFramedWaitMs) return true;
    } else if (now - askedAt >= kAskAgainMs) {
      XMapRaised(display, x11);
      askedAt = now;
    }
    SDL_Delay(kPollMs);
  }
}

}  // namespace sdl
