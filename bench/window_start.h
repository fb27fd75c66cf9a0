// Timing a window's start: spawn to the first moment it shows drawn, polled about every
// millisecond over Xlib. Shared by the start-up benchmarks.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "common.h"

namespace bench {

inline std::optional<long> wm_pid(Display* d, Window w) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<long> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format,
                         &n, &after, &data) == Success &&
      data && n == 1 && format == 32)
    out = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return out;
}

// The client window of that title, wherever the window manager has put it.
inline Window find_client(Display* d, Window w, pid_t pid, const std::string& title = e2e::kWindowTitle) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool ours = std::string(name) == title;
    XFree(name);
    if (ours) {
      auto p = wm_pid(d, w);
      if (!p || pid == 0 || *p == pid)  // pid 0: anyone's
        return w;
    }
  }
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) found = find_client(d, kids[i], pid, title);
  if (kids) XFree(kids);
  return found;
}

// One pixel of the window, or nullopt while it is not mapped (XGetImage fails then).
inline std::optional<e2e::Rgb> pixel(Display* d, Window w, int x, int y) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return std::nullopt;
  XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return std::nullopt;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  // 24-bit TrueColor on our Xvfb.
  return e2e::Rgb{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                  static_cast<int>(p & 0xff)};
}

// xlogo has drawn itself once its window holds both its white background and its black logo.
inline bool logo_drawn(Display* d, Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return false;
  bool black = false, white = false;
  for (int y = 0; y < a.height && !(black && white); ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y) & 0xffffff;
      black |= p == 0;
      white |= p == 0xffffff;
    }
  XDestroyImage(img);
  return black && white;
}

// The Win32 floor (win32_floor.c) has painted once its black square, at (150, 90) and 100 pixels
// wide, sits on its white background: black at the square's centre, white beside it. Two pixels
// are enough, as for the board: the root is black and the background white comes first.
inline bool square_drawn(Display* d, Window w) {
  return pixel(d, w, 200, 140) == e2e::Rgb{0, 0, 0} && pixel(d, w, 100, 140) == e2e::Rgb{255, 255, 255};
}

inline bool board_drawn(Display* d, Window w) {
  const board::Tile& white = tile(2);
  const board::Tile& navy = tile(0);
  return pixel(d, w, white.centre_x(), white.centre_y()) == board::kWhite &&
         pixel(d, w, navy.centre_x(), navy.centre_y()) == board::kNavy;
}

struct Subject {
  std::string program, title;
  e2e::EnvChanges env;
  bool (*drawn)(Display*, Window);
};

// One start: spawn to drawn, in ms; the program is ended before this returns.
inline double start_once(e2e::XServer& server, const Subject& subject, Clock::time_point* spawned = nullptr) {
  Display* d = server.display();
  auto t0 = Clock::now();
  if (spawned) *spawned = t0;
  double took = -1;
  {
    e2e::App app(server, subject.env, {}, subject.program);
    Window w = 0;
    while (ms_between(t0, Clock::now()) < 15000 && app.running()) {
      // A window may be replaced by another of the same title (SDL does so to add OpenGL).
      XWindowAttributes attributes{};
      if (w && !XGetWindowAttributes(d, w, &attributes)) w = 0;
      if (!w) w = find_client(d, server.root(), app.pid(), subject.title);
      if (w && subject.drawn(d, w)) {
        took = ms_between(t0, Clock::now());
        break;
      }
      sleep_ms(1);
    }
    if (took < 0) {
      std::cerr << subject.program << ": the window never showed drawn\n" << app.stderr_text();
      std::exit(1);
    }
  }
  // Let the server forget the old window before the next run looks for a new one.
  e2e::wait_until([&] { return find_client(d, server.root(), 0, subject.title) == 0; }, e2e::Ms(3000),
                  e2e::Ms(5));
  return took;
}

}  // namespace bench
