// Start-up time: from spawning the program to the first moment its window shows the opening
// picture (tile 2's centre white and tile 0's centre navy), polled about every millisecond.
// Measured round by round on a desktop-like set-up (openbox, a session bus, a sound server),
// with the dummy audio driver and with the sound server, beside xlogo measured the same way as
// the floor and a minimal SDL2 window as the floor SDL2 itself sets; and on an X server without
// a window manager or anything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

#include "common.h"
#include "desktop.h"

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

// The client window of that title, wherever the window manager has put it.
Window find_client(Display* d, Window w, pid_t pid, const std::string& title = e2e::kWindowTitle) {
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

// xlogo has drawn itself once its window holds both its white background and its black logo.
bool logo_drawn(Display* d, Window w) {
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

bool board_drawn(Display* d, Window w) {
  const board::Tile& white = bench::tile(2);
  const board::Tile& navy = bench::tile(0);
  return pixel(d, w, white.centre_x(), white.centre_y()) == board::kWhite &&
         pixel(d, w, navy.centre_x(), navy.centre_y()) == board::kNavy;
}

struct Subject {
  std::string program, title;
  e2e::EnvChanges env;
  bool (*drawn)(Display*, Window);
};

// One start: spawn to drawn, in ms; the program is ended before this returns.
double start_once(e2e::XServer& server, const Subject& subject, bench::Clock::time_point* spawned = nullptr) {
  Display* d = server.display();
  auto t0 = bench::Clock::now();
  if (spawned) *spawned = t0;
  double took = -1;
  {
    e2e::App app(server, subject.env, {}, subject.program);
    Window w = 0;
    while (bench::ms_between(t0, bench::Clock::now()) < 15000 && app.running()) {
      // A window may be replaced by another of the same title (SDL does so to add OpenGL).
      XWindowAttributes attributes{};
      if (w && !XGetWindowAttributes(d, w, &attributes)) w = 0;
      if (!w) w = find_client(d, server.root(), app.pid(), subject.title);
      if (w && subject.drawn(d, w)) {
        took = bench::ms_between(t0, bench::Clock::now());
        break;
      }
      bench::sleep_ms(1);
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

// Where the time goes: the program started with a shim that notes when each step of SDL begins
// and ends, as ms since the spawn; the median of each over the runs.
void breakdown(bench::Desktop& desktop, const std::string& prog, int runs) {
  e2e::TempDir tmp;
  const auto notes = tmp.path() / "phases";
  const Subject shimmed{prog, e2e::kWindowTitle,
                        desktop.env_with({{"SDL_AUDIODRIVER", "pulseaudio"},
                                          {"LD_PRELOAD", TALLYO_PHASE_SHIM},
                                          {"TALLYO_PHASES_FILE", notes.string()}}),
                        board_drawn};
  std::map<std::string, std::vector<double>> begins, ends;
  std::vector<std::string> order;
  std::vector<double> drawn;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove(notes);
    bench::Clock::time_point spawned;
    drawn.push_back(start_once(desktop.x(), shimmed, &spawned));
    const double zero = std::chrono::duration<double, std::milli>(spawned.time_since_epoch()).count();
    std::ifstream in(notes);
    std::string name;
    long long begin = 0, end = 0;
    std::set<std::string> seen;  // the first call of each step is the start-up one
    while (in >> name >> begin >> end) {
      if (!seen.insert(name).second) continue;
      if (i == 0) order.push_back(name);
      begins[name].push_back(begin / 1e6 - zero);
      ends[name].push_back(end / 1e6 - zero);
    }
  }
  std::printf(
      "where the time goes (SDL_AUDIODRIVER=pulseaudio, %d runs with a timing shim; median ms since spawn)\n",
      runs);
  for (const std::string& name : order)
    std::printf("  %-24s %7.2f .. %7.2f\n", name.c_str(), bench::summarise(begins[name]).median,
                bench::summarise(ends[name]).median);
  std::printf("  %-24s %7.2f\n", "board seen on screen", bench::summarise(drawn).median);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int runs = bench::number(argc, argv, 20);
  std::printf("startup_bench: spawn -> window drawn, %d rounds\n", runs);

  bench::Desktop desktop;
  const std::vector<std::pair<std::string, Subject>> subjects = {
      {"desktop, tallyo47, SDL_AUDIODRIVER=dummy",
       {prog, e2e::kWindowTitle, desktop.env_with({{"SDL_AUDIODRIVER", "dummy"}}), board_drawn}},
      {"desktop, tallyo47, the sound server",
       {prog, e2e::kWindowTitle, desktop.env_with({{"SDL_AUDIODRIVER", "pulseaudio"}}), board_drawn}},
      {"desktop, xlogo (the floor)", {"xlogo", "xlogo", desktop.env(), logo_drawn}},
      {"desktop, a minimal SDL2 window", {TALLYO_SDL_FLOOR, "sdl_floor", desktop.env(), logo_drawn}},
  };
  // Round by round, so that whatever else the machine does weighs on every subject alike.
  std::vector<std::vector<double>> times(subjects.size());
  std::vector<double> ratios, sdl_ratios;
  for (int round = 0; round < runs; ++round) {
    for (size_t i = 0; i < subjects.size(); ++i)
      times[i].push_back(start_once(desktop.x(), subjects[i].second));
    ratios.push_back(times[1].back() / times[2].back());
    sdl_ratios.push_back(times[3].back() / times[2].back());
  }
  for (size_t i = 0; i < subjects.size(); ++i) bench::print(subjects[i].first, bench::summarise(times[i]));
  bench::print("tallyo47 with the sound server / xlogo", bench::summarise(ratios), "x, round by round");
  bench::print("the minimal SDL2 window / xlogo", bench::summarise(sdl_ratios), "x, round by round");
  breakdown(desktop, prog, runs);

  e2e::XServer bare({.window_manager = false});
  std::vector<double> bare_times;
  const Subject alone{
      prog, e2e::kWindowTitle, {{"SDL_AUDIODRIVER", bench::audio_driver("dummy")}}, board_drawn};
  for (int i = 0; i < runs; ++i) bare_times.push_back(start_once(bare, alone));
  bench::print("no window manager, bus or sound server", bench::summarise(bare_times));
}
