// The first movement over the opening picture: from just before the pointer's move onto the board
// is sent (through XTest) to the first poll (about every millisecond, over Xlib) at which the board
// shows captioned, tile 0's caption in white on its navy. Beside it the floor: a later movement,
// onto the next tile, to the first poll that shows that tile lit, a repaint that needs no font
// set-up. Both in each start of the program.
#pragma once

#include <X11/extensions/XTest.h>

#include <functional>

#include "window_start.h"

namespace bench {

// White in the tile's interior (inside its one-pixel bevel): its caption is on the screen.
inline bool caption_shown(Display* d, Window w, const board::Tile& t) {
  XImage* img = XGetImage(d, w, t.x + 1, t.y + 1, t.width - 2, t.height - 2, AllPlanes, ZPixmap);
  if (!img) return false;
  bool white = false;
  for (int y = 0; y < t.height - 2 && !white; ++y)
    for (int x = 0; x < t.width - 2 && !white; ++x) white = (XGetPixel(img, x, y) & 0xffffff) == 0xffffff;
  XDestroyImage(img);
  return white;
}

// Moves the pointer to the client pixel, then polls until `shown`: ms from the move, -1 if never.
inline double move_until(Display* d, Window w, int x, int y, const std::function<bool()>& shown) {
  Window child = 0;
  int rx = 0, ry = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  // Timed from before the move is sent: on a busy machine the program may have answered it
  // before this process hears that the server has taken it.
  const auto moved = Clock::now();
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  XSync(d, False);
  while (ms_between(moved, Clock::now()) < 5000) {
    if (shown()) return ms_between(moved, Clock::now());
    sleep_ms(1);
  }
  return -1;
}

struct Movements {
  double first = -1;  // first movement -> captioned board
  double later = -1;  // a later movement -> the next tile lit
};

// One start of the program: once the opening picture shows, `pause_ms` later, the pointer onto
// tile 56, then onto tile 57. The program is ended, and the pointer parked off its window,
// before this returns.
inline Movements movements_once(e2e::XServer& server, const Subject& subject, double pause_ms) {
  Display* d = server.display();
  Movements m;
  {
    e2e::App app(server, subject.env, {}, subject.program);
    const auto t0 = Clock::now();
    Window w = 0;
    while (ms_between(t0, Clock::now()) < 15000 && app.running()) {
      if (!w) w = find_client(d, server.root(), app.pid(), subject.title);
      if (w && subject.drawn(d, w)) break;
      sleep_ms(1);
    }
    if (!w || !subject.drawn(d, w)) {
      std::cerr << subject.program << ": the window never showed drawn\n" << app.stderr_text();
      std::exit(1);
    }
    sleep_ms(pause_ms);
    const board::Tile &first = tile(56), &next = tile(57), &captioned = tile(0);
    m.first =
        move_until(d, w, first.centre_x(), first.centre_y(), [&] { return caption_shown(d, w, captioned); });
    m.later = move_until(d, w, next.centre_x(), next.centre_y(),
                         [&] { return pixel(d, w, next.x + 2, next.y + 2) == board::kWhite; });
  }
  server.move_pointer(server.screen_width() - 1, server.screen_height() - 1);
  e2e::wait_until([&] { return find_client(d, server.root(), 0, subject.title) == 0; }, e2e::Ms(3000),
                  e2e::Ms(5));
  return m;
}

}  // namespace bench
