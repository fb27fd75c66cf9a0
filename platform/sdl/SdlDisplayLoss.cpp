// What the program does when its display goes away under it.
#include "SdlDisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace sdl {

namespace {

std::atomic_flag lossReported = ATOMIC_FLAG_INIT;

// Xlib calls this on whichever thread found the connection broken; it must not return.
int EndOnDisplayLost(Display* display) {
  if (lossReported.test_and_set()) {
    for (;;) pause();  // another thread is saying it and ending the process
  }
  char line[256];
  const int length = std::snprintf(line, sizeof line, "%s: lost the connection to the display %s\n",
                                   program_invocation_short_name, DisplayString(display));
  if (length > 0) {
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);  // nothing to do if it fails
  }
  _exit(1);  // no exit handlers: they would reach the dead connection
}

}  // namespace

void EndQuietlyWhenTheDisplayIsLost() { XSetIOErrorHandler(EndOnDisplayLost); }

}  // namespace sdl
