// SIGTERM (the session's end, `kill`), SIGINT (Ctrl+C) and SIGHUP (the terminal closed) end the
// program as the session's end does, cleanly and at any moment, start-up included.
#pragma once

namespace sdl {

// Call first, before SDL or any library starts a thread: from then on those signals only note
// the request, and the event loop hears it as SDL_QUIT.
void WatchEndSignals();

// SDL's event queue is up: a request noted before it is delivered now, later ones at once.
void DeliverEndRequests();

// Whether a signal has asked the program to end; what waits at start-up stops waiting for it.
bool EndRequested();

}  // namespace sdl
