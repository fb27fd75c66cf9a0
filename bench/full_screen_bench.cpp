// Full screen beside the window, in one run: on screens of 1920 x 1080 and 3840 x 2160, the first
// movement over the opening picture to the captioned board, windowed and full screen; the repaint
// after the window manager's answer, entering and leaving full screen; memory with the board
// full screen against windowed; and wake-ups while idle full screen. Beside them, the floor a
// new size sets on this machine: the first touch of a buffer of the screen's size, which the
// program's new window surface and the X server's copy of it each pay once.
//
//   build/bench/full_screen_bench build/tallyo47 [RUNS=10]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/mman.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common.h"
#include "first_movement.h"
#include "fit.h"
#include "idle_report.h"
#include "window_start.h"

namespace {

using bench::Clock;
using bench::ms_between;
using bench::sleep_ms;

struct ScreenSize {
  int width, height;
};

// The board's interior: white somewhere inside tile 0 once captioned, at the given place.
bool captioned_at(Display* d, Window w, const e2e::Rect& t) {
  XImage* img = XGetImage(d, w, t.x + t.width / 8, t.y + t.height / 8, t.width * 3 / 4, t.height * 3 / 4,
                          AllPlanes, ZPixmap);
  if (!img) return false;
  bool white = false;
  for (int y = 0; y < img->height && !white; ++y)
    for (int x = 0; x < img->width && !white; ++x) white = (XGetPixel(img, x, y) & 0xffffff) == 0xffffff;
  XDestroyImage(img);
  return white;
}

e2e::Rect windowed_tile(int index) {
  const board::Tile& t = bench::tile(index);
  return {t.x, t.y, t.width, t.height};
}

long kib(pid_t pid, const char* key) {
  return bench::field(bench::read_text("/proc/" + std::to_string(pid) + "/status"), key);
}

// Polls every millisecond until `shown`: ms from `from`, -1 after 5 s.
template <class Shown>
double until(Clock::time_point from, Shown shown) {
  while (ms_between(from, Clock::now()) < 5000) {
    if (shown()) return ms_between(from, Clock::now());
    sleep_ms(1);
  }
  return -1;
}

// Presses F11 and waits for the window manager's answer, the window's new size (its
// ConfigureNotify: the screen's when going full screen, less when leaving); then until `painted`.
// Ms from the answer, -1 if either never came.
template <class Painted>
double toggle(Display* d, Window w, bool toFull, const ScreenSize& screen, Painted painted) {
  XSelectInput(d, w, StructureNotifyMask);
  XSync(d, False);
  XEvent e;
  while (XCheckTypedWindowEvent(d, w, ConfigureNotify, &e)) {
  }
  const KeyCode f11 = XKeysymToKeycode(d, XK_F11);
  XTestFakeKeyEvent(d, f11, True, CurrentTime);
  XTestFakeKeyEvent(d, f11, False, CurrentTime);
  XSync(d, False);
  const auto sent = Clock::now();
  std::optional<Clock::time_point> answered;
  while (!answered && ms_between(sent, Clock::now()) < 5000) {
    while (XCheckTypedWindowEvent(d, w, ConfigureNotify, &e)) {
      const bool full = e.xconfigure.width == screen.width && e.xconfigure.height == screen.height;
      if (full == toFull) answered = Clock::now();
    }
    if (!answered) sleep_ms(1);
  }
  return answered ? until(*answered, painted) : -1;
}

struct Round {
  double windowedFirst = -1, fullFirst = -1, enter = -1, leave = -1;
  long windowedKiB = -1, fullKiB = -1;  // RssAnon + RssShmem, captioned
};

Round one_round(const std::string& program, const ScreenSize& screen, bool idle) {
  Round r;
  e2e::XServer server(e2e::XServer::Options{true, screen.width, screen.height});
  Display* d = server.display();
  // The sound device let go half a second after the greeting, so that idle is idle soon.
  const e2e::EnvChanges env{
      {"SDL_AUDIODRIVER", "dummy"}, {"NO_AT_BRIDGE", "1"}, {"TALLYO_QUIET_SPELL_MS", "500"}};
  const bench::Subject windowed{program, e2e::kWindowTitle, env, bench::board_drawn};
  r.windowedFirst = bench::movements_once(server, windowed, 250).first;

  const board::Fit fit(screen.width, screen.height);
  const e2e::Rect white = fit.tile(bench::tile(2)), navy = fit.tile(bench::tile(0)),
                  t56 = fit.tile(bench::tile(56));
  e2e::App app(server, env, {"--fullscreen"}, program);
  const auto t0 = Clock::now();
  Window w = 0;
  const auto drawn = [&] {
    if (!w) w = bench::find_client(d, server.root(), app.pid());
    return w && bench::pixel(d, w, white.x + white.width / 2, white.y + white.height / 2) == board::kWhite &&
           bench::pixel(d, w, navy.x + navy.width / 2, navy.y + navy.height / 2) == board::kNavy;
  };
  if (until(t0, drawn) < 0 && until(Clock::now(), drawn) < 0) {
    std::cerr << program << ": never full screen\n" << app.stderr_text();
    std::exit(1);
  }
  sleep_ms(250);
  r.fullFirst = bench::move_until(d, w, t56.x + t56.width / 2, t56.y + t56.height / 2,
                                  [&] { return captioned_at(d, w, navy); });
  sleep_ms(300);  // the fonts opened ahead for full screen are in
  r.fullKiB = kib(app.pid(), "RssAnon") + kib(app.pid(), "RssShmem");
  server.move_pointer(0, 0);
  // Leaving: windowed, tile 0 captioned where full screen had navy. Entering again: the home
  // tile captioned far out in what the window did not cover.
  r.leave = toggle(d, w, false, screen, [&] { return captioned_at(d, w, windowed_tile(0)); });
  sleep_ms(300);
  r.windowedKiB = kib(app.pid(), "RssAnon") + kib(app.pid(), "RssShmem");
  const e2e::Rect home = fit.tile(bench::tile(112));
  r.enter = toggle(d, w, true, screen, [&] { return captioned_at(d, w, home); });
  if (idle) {
    sleep_ms(2500);  // the greeting over and the quiet spell after it
    bench::idle_report(
        app.pid(),
        "  full screen " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", idle:", 5);
  }
  return r;
}

// Ms to write once to every page of a fresh buffer of the screen's size.
double first_touch_ms(const ScreenSize& screen) {
  const std::size_t bytes = static_cast<std::size_t>(screen.width) * screen.height * 4;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return -1;
  auto* bytesOf = static_cast<volatile unsigned char*>(mapped);
  const auto t0 = Clock::now();
  for (std::size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 1;
  const double took = ms_between(t0, Clock::now());
  munmap(mapped, bytes);
  return took;
}

void print_all(const char* label, const std::vector<double>& v) { bench::print(label, bench::summarise(v)); }

}  // namespace

int main(int argc, char** argv) {
  const std::string program = bench::program(argc, argv);
  const int runs = bench::number(argc, argv, 10);
  const ScreenSize screens[] = {{1920, 1080}, {3840, 2160}};
  std::vector<Round> rounds[2];
  std::vector<double> floors[2];
  // Round by round, both screens in each, so that whatever else the machine does weighs on all.
  for (int i = 0; i < runs; ++i)
    for (int s = 0; s < 2; ++s) {
      rounds[s].push_back(one_round(program, screens[s], i == 0));
      floors[s].push_back(first_touch_ms(screens[s]));
    }
  for (int s = 0; s < 2; ++s) {
    std::printf("%dx%d, %d rounds (ms: min / median / max)\n", screens[s].width, screens[s].height, runs);
    std::vector<double> wf, ff, en, le, extra;
    for (const Round& r : rounds[s]) {
      wf.push_back(r.windowedFirst);
      ff.push_back(r.fullFirst);
      en.push_back(r.enter);
      le.push_back(r.leave);
      extra.push_back(static_cast<double>(r.fullKiB - r.windowedKiB) / 1024);
    }
    print_all("  first movement -> captioned board, windowed   ", wf);
    print_all("  first movement -> captioned board, full screen", ff);
    print_all("  F11 in: window manager's answer -> painted    ", en);
    print_all("  F11 out: window manager's answer -> painted   ", le);
    print_all("  floor: first touch of a screen-sized buffer   ", floors[s]);
    bench::print("  memory full screen over windowed (RssAnon+RssShmem)", bench::summarise(extra), "MiB");
    std::printf("  the screen's own back buffer: %.1f MiB\n",
                static_cast<double>(screens[s].width) * screens[s].height * 4 / (1024 * 1024));
  }
}
