// SIGTERM, SIGINT and SIGHUP as a request to end. A signal handler may do next to nothing, and
// SDL's own handler only marks a quit that its event loop looks at: a start-up waiting elsewhere
// never saw it. Ours writes a byte to a pipe; a thread of its own reads it and posts SDL_QUIT,
// which wakes the event loop wherever it waits, and anything waiting at start-up asks
// EndRequested.
#include "SdlEndSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace sdl {

namespace {

int pipeEnds[2] = {-1, -1};
std::atomic<bool> requested{false};
std::atomic<bool> deliverable{false};

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);  // a full pipe has one already
  errno = saved;
}

void PostQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void ReadRequests() {
  pthread_setname_np(pthread_self(), "end-signals");  // asleep in read() until a signal comes
  char byte = 0;
  for (;;) {
    const ssize_t got = read(pipeEnds[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    requested = true;
    if (deliverable) PostQuit();
  }
}

}  // namespace

void WatchEndSignals() {
  if (pipeEnds[0] >= 0) return;
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;  // no pipe: the signals keep their usual effect
  fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  std::thread(ReadRequests).detach();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void DeliverEndRequests() {
  deliverable = true;
  if (requested) PostQuit();  // came before the queue; the reader may post it too, which is harmless
}

bool EndRequested() { return requested; }

}  // namespace sdl
