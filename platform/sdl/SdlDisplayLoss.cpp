// What the program does when its display, or its window on it, goes away under it.
#include "SdlDisplayLoss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace sdl {

namespace {

std::atomic_flag lossReported = ATOMIC_FLAG_INIT;
std::atomic<unsigned long> watchedWindow{0};
bool handlerSet = false;
// The kinds of error already said: one bit for each error code and request code.
std::atomic<std::uint64_t> kindsSaid[256 * 256 / 64];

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

bool FirstOfItsKind(const XErrorEvent& error) {
  const unsigned kind = error.error_code * 256u + error.request_code;
  const std::uint64_t bit = std::uint64_t{1} << (kind % 64);
  return (kindsSaid[kind / 64].fetch_or(bit) & bit) == 0;
}

// Any other error is one request refused, which the board outlives: a focus asked for on a
// window the window manager has not shown yet, a request on a window that has gone that is not
// ours. Xlib's own handler would end the program for it. Said once for each kind, in one line.
void SayAndGoOn(Display* display, const XErrorEvent& error) {
  if (!FirstOfItsKind(error)) return;
  char what[128] = "", request[128] = "", number[16];
  XGetErrorText(display, error.error_code, what, sizeof what);
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(error.request_code));
  XGetErrorDatabaseText(display, "XRequest", number, number, request, sizeof request);
  char line[320];
  const int length =
      std::snprintf(line, sizeof line, "%s: the display refused a request, going on: %s (%s)\n",
                    program_invocation_short_name, what, request);
  if (length > 0) {
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
  }
}

// A request on our own window that finds no such window: another program destroyed it.
int EndOnWindowGone(Display* display, XErrorEvent* error) {
  const unsigned long window = watchedWindow.load();
  if (window && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    EndSaying("the window was destroyed by another program", "");
  }
  SayAndGoOn(display, *error);
  return 0;
}

}  // namespace

void EndQuietlyWhenTheDisplayIsLost() {
  XSetIOErrorHandler(EndOnDisplayLost);
  // Once only: put back on top of the handlers chained to it, it would leave them out.
  if (!handlerSet) XSetErrorHandler(EndOnWindowGone);
  handlerSet = true;
}

void EndQuietlyWhenTheWindowIsDestroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  watchedWindow = x11 ? info.info.x11.window : 0;
}

}  // namespace sdl
