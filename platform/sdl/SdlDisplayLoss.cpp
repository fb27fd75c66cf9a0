// What the program does when its display, or its window on it, goes away under it.
#include "SdlDisplayLoss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace sdl {

namespace {

std::atomic_flag lossReported = ATOMIC_FLAG_INIT;
std::atomic<unsigned long> watchedWindow{0};
XErrorHandler previousErrorHandler = nullptr;

// Says once what has gone and ends the process at once; whichever thread Xlib calls it on, it
// does not return.
[[noreturn]] void EndSaying(const char* what, const char* name) {
  if (lossReported.test_and_set()) {
    for (;;) pause();  // another thread is saying it and ending the process
  }
  char line[256];
  const int length =
      std::snprintf(line, sizeof line, "%s: %s%s\n", program_invocation_short_name, what, name);
  if (length > 0) {
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);  // nothing to do if it fails
  }
  _exit(1);  // no exit handlers: they would reach the dead connection, or the window that is gone
}

int EndOnDisplayLost(Display* display) {
  EndSaying("lost the connection to the display ", DisplayString(display));
}

// A request on our own window that finds no such window: another program destroyed it.
int EndOnWindowGone(Display* display, XErrorEvent* error) {
  const unsigned long window = watchedWindow.load();
  if (window && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    EndSaying("the window was destroyed by another program", "");
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void EndQuietlyWhenTheDisplayIsLost() {
  XSetIOErrorHandler(EndOnDisplayLost);
  // Once only: put back on top of the handlers chained to it, it would leave them out.
  if (!previousErrorHandler) previousErrorHandler = XSetErrorHandler(EndOnWindowGone);
}

void EndQuietlyWhenTheWindowIsDestroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  watchedWindow = x11 ? info.info.x11.window : 0;
}

}  // namespace sdl
