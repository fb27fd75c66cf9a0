// A window manager the tests control, on a connection and a thread of its own, for what a real
// one does only by chance at a login: it loses the first map request it gets (openbox does when
// the request comes as it starts), never shows a window at all, or frames a window at once and
// shows the frame only later (the focus SDL then asks for on the window is refused).
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace e2e {

class StandInWindowManager {
 public:
  enum class Habit {
    LosesTheFirstRequest,  // maps a window at its second request
    NeverMaps,             // takes every request and does nothing
    ShowsTheFrameLate,     // maps the window at once inside a frame shown `late` later
  };

  StandInWindowManager(const std::string& display, Habit habit,
                       std::chrono::milliseconds late = std::chrono::milliseconds(1500))
      : habit_(habit), late_(late) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) throw std::runtime_error("the stand-in window manager cannot open " + display);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureRedirectMask);
    XSync(dpy_, False);
    thread_ = std::thread([this] { run(); });
  }
  ~StandInWindowManager() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(dpy_);
  }
  StandInWindowManager(const StandInWindowManager&) = delete;
  StandInWindowManager& operator=(const StandInWindowManager&) = delete;

  // How many map requests have come, from every window.
  int map_requests() const { return map_requests_; }

 private:
  using Clock = std::chrono::steady_clock;

  void run() {
    while (!stop_) {
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, 20);
      while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
        handle(event);
      }
      if (frame_ && Clock::now() >= show_frame_at_) {
        XMapWindow(dpy_, frame_);
        show_frame_at_ = Clock::time_point::max();
      }
      XFlush(dpy_);
    }
  }

  void handle(const XEvent& event) {
    if (event.type == ConfigureRequest) {
      // Granted as asked, as a window manager with nothing to say about sizes does.
      const XConfigureRequestEvent& r = event.xconfigurerequest;
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(dpy_, r.window, static_cast<unsigned>(r.value_mask), &changes);
      return;
    }
    if (event.type != MapRequest) return;
    ++map_requests_;
    const Window window = event.xmaprequest.window;
    switch (habit_) {
      case Habit::LosesTheFirstRequest:
        if (++requests_[window] >= 2) XMapWindow(dpy_, window);
        break;
      case Habit::NeverMaps: break;
      case Habit::ShowsTheFrameLate: {
        if (frame_) break;
        const Window root = DefaultRootWindow(dpy_);
        frame_ = XCreateSimpleWindow(dpy_, root, 0, 0, 1024, 768, 0, 0, 0);
        XReparentWindow(dpy_, window, frame_, 0, 0);
        XMapWindow(dpy_, window);
        show_frame_at_ = Clock::now() + late_;
        break;
      }
    }
  }

  Habit habit_;
  std::chrono::milliseconds late_;
  Display* dpy_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> map_requests_{0};
  std::map<Window, int> requests_;
  Window frame_ = 0;
  Clock::time_point show_frame_at_ = Clock::time_point::max();
};

}  // namespace e2e
