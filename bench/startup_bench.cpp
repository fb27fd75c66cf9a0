// Start-up time: from spawning the program to the first moment its window shows the opening
// picture (tile 2's centre white and tile 0's centre navy), polled about every millisecond.
// Measured on one Xvfb with openbox and on one without a window manager.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "common.h"

namespace {

std::optional<long> wm_pid(Display* d, Window w) {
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

// The program's client window, wherever the window manager has put it.
Window find_client(Display* d, Window w, pid_t pid) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    bool ours = std::string(name) == e2e::kWindowTitle;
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
  for (unsigned int i = 0; i < n && !found; ++i) found = find_client(d, kids[i], pid);
  if (kids) XFree(kids);
  return found;
}

// One pixel of the window, or nullopt while it is not mapped (XGetImage fails then).
std::optional<e2e::Rgb> pixel(Display* d, Window w, int x, int y) {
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

std::vector<double> measure(bool window_manager, int runs, const std::string& program) {
  e2e::XServer server({.window_manager = window_manager});
  Display* d = server.display();
  const board::Tile& white = bench::tile(2);
  const board::Tile& navy = bench::tile(0);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto t0 = bench::Clock::now();
    double took = -1;
    {
      e2e::App app(server, {{"SDL_AUDIODRIVER", bench::audio_driver("dummy")}}, {}, program);
      Window w = 0;
      while (bench::ms_between(t0, bench::Clock::now()) < 15000 && app.running()) {
        if (!w) w = find_client(d, server.root(), app.pid());
        if (w && pixel(d, w, white.centre_x(), white.centre_y()) == board::kWhite &&
            pixel(d, w, navy.centre_x(), navy.centre_y()) == board::kNavy) {
          took = bench::ms_between(t0, bench::Clock::now());
          break;
        }
        bench::sleep_ms(1);
      }
      if (took < 0) {
        std::cerr << "run " << i << ": the opening picture never showed\n" << app.stderr_text();
        std::exit(1);
      }
    }  // ends the program
    times.push_back(took);
    // Let the server forget the old window before the next run looks for a new one.
    e2e::wait_until([&] { return find_client(d, server.root(), 0) == 0; }, e2e::Ms(3000), e2e::Ms(5));
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int runs = bench::number(argc, argv, 20);
  std::printf("startup_bench: spawn -> opening picture on screen, %d runs each, SDL_AUDIODRIVER=%s\n", runs,
              bench::audio_driver("dummy").c_str());
  bench::print("with openbox", bench::summarise(measure(true, runs, prog)));
  bench::print("without a window manager", bench::summarise(measure(false, runs, prog)));
}
