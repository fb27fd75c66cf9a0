#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "target.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::string g_program;

// X errors are expected while windows come and go; record them instead of exiting.
int g_x_error = 0;
int on_x_error(Display*, XErrorEvent* e) {
  g_x_error = e->error_code;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : d_(d) {
    XSync(d_, False);
    g_x_error = 0;
  }
  bool failed() {
    XSync(d_, False);
    return g_x_error != 0;
  }

 private:
  Display* d_;
};

void sleep_for(Ms ms) { std::this_thread::sleep_for(ms); }

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string tail(const std::string& s, size_t n = 2000) {
  return s.size() <= n ? s : "..." + s.substr(s.size() - n);
}

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// A WM_PROTOCOLS message to a client window, as a window manager sends one: the protocol, then
// its two arguments (a timestamp, and for a ping the window itself).
void send_protocol_message(Display* d, Window w, Atom protocol, long first, long second) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = atom(d, "WM_PROTOCOLS");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(protocol);
  ev.xclient.data.l[1] = first;
  ev.xclient.data.l[2] = second;
  XSendEvent(d, w, False, NoEventMask, &ev);
}

// An 8-bit property of type `req_type`, or of any type; nullopt if it has another.
std::optional<std::string> property_bytes(Display* d, Window w, Atom prop, Atom req_type = AnyPropertyType) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(d);
  int rc = XGetWindowProperty(d, w, prop, 0, 1 << 16, False, req_type, &type, &format, &n, &after, &data);
  bool bad = trap.failed();
  std::optional<std::string> out;
  if (rc == Success && !bad && type != None && format == 8 && data)
    out = std::string(reinterpret_cast<char*>(data), n);
  if (data) XFree(data);
  return out;
}

// A 32-bit property (CARDINAL, WINDOW, ATOM...), as C longs the way Xlib returns them.
std::optional<std::vector<unsigned long>> property_longs(Display* d, Window w, Atom prop, Atom req_type) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(d);
  int rc = XGetWindowProperty(d, w, prop, 0, 1 << 16, False, req_type, &type, &format, &n, &after, &data);
  bool bad = trap.failed();
  std::optional<std::vector<unsigned long>> out;
  if (rc == Success && !bad && type == req_type && format == 32 && data) {
    auto* v = reinterpret_cast<unsigned long*>(data);
    out = std::vector<unsigned long>(v, v + n);
  }
  if (data) XFree(data);
  return out;
}

std::optional<std::string> window_title(Display* d, Window w) {
  if (auto s = property_bytes(d, w, atom(d, "_NET_WM_NAME"))) return s;
  return property_bytes(d, w, XA_WM_NAME);
}

bool viewable(Display* d, Window w) {
  XWindowAttributes a{};
  ErrorTrap trap(d);
  Status ok = XGetWindowAttributes(d, w, &a);
  return ok && !trap.failed() && a.map_state == IsViewable;
}

Window find_in_tree(Display* d, Window w, const std::string& title) {
  if (auto t = window_title(d, w); t && *t == title) return w;
  Window root_ret = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  ErrorTrap trap(d);
  if (!XQueryTree(d, w, &root_ret, &parent, &kids, &n) || trap.failed()) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) found = find_in_tree(d, kids[i], title);
  if (kids) XFree(kids);
  return found;
}

// One colour channel of a pixel value, scaled to 0..255 whatever the visual's depth.
int channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  unsigned long bits = mask >> shift;
  unsigned long v = (pixel & mask) >> shift;
  return static_cast<int>(v * 255 / bits);
}

Image grab(Display* d, Window w, int x, int y, int width, int height) {
  XWindowAttributes a{};
  ErrorTrap trap(d);
  if (!XGetWindowAttributes(d, w, &a) || trap.failed()) throw std::runtime_error("window is gone");
  XImage* xi = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (trap.failed() || !xi) {
    if (xi) XDestroyImage(xi);
    throw std::runtime_error("XGetImage failed (window unmapped, or area outside it)");
  }
  Image img(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      unsigned long p = XGetPixel(xi, i, j);
      img.set(i, j,
              Rgb{channel(p, a.visual->red_mask), channel(p, a.visual->green_mask),
                  channel(p, a.visual->blue_mask)});
    }
  XDestroyImage(xi);
  return img;
}

std::vector<std::string> build_env(const EnvChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    auto eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const auto& [k, v] : changes) {
    if (v)
      env[k] = *v;
    else
      env.erase(k);
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

}  // namespace

void set_program_path(std::string path) { g_program = std::move(path); }
const std::string& program_path() { return g_program; }

std::string to_string(const Rgb& c) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + a temporary.
  std::string out = "(";
  out += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
  return out;
}
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << to_string(c); }

bool wait_until(const std::function<bool()>& pred, Ms timeout, Ms step) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (pred()) return true;
    if (Clock::now() >= deadline) return false;
    sleep_for(step);
  }
}

// ---- Image ---------------------------------------------------------------

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

bool Image::save_ppm(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width_ << " " << height_ << "\n255\n";
  for (const Rgb& c : pixels_) {
    char px[3] = {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    out.write(px, 3);
  }
  return static_cast<bool>(out);
}

// ---- ExitStatus ----------------------------------------------------------

std::string ExitStatus::describe() const {
  switch (kind) {
    case Kind::Exited: return "exit code " + std::to_string(value);
    case Kind::Signaled: return "killed by signal " + std::to_string(value) + " (" + strsignal(value) + ")";
    case Kind::TimedOut: break;
  }
  std::string out = "still running when the wait timed out";
  if (value <= 0 || kill(value, 0) != 0) return out;
  // The command holds nothing but a number: no outside text reaches the shell.
  const std::string command =
      "timeout 30 gdb -nx -batch -p " + std::to_string(value) + " -ex 'thread apply all bt' 2>&1";
  FILE* gdb = popen(command.c_str(), "r");
  if (!gdb) return out;
  out += "; its threads, as gdb found them:\n";
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, gdb)) > 0;) out.append(chunk, n);
  pclose(gdb);
  return out;
}

// ---- TempDir -------------------------------------------------------------

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tallyo47-e2e-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  path_ = tmpl;
}

TempDir::~TempDir() {
  if (std::getenv("E2E_KEEP_TMP")) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// ---- Process -------------------------------------------------------------

Process::Process(const std::vector<std::string>& argv, const EnvChanges& env,
                 const std::filesystem::path& out_file, const std::filesystem::path& err_file, int pass_fd) {
  if (argv.empty()) throw std::invalid_argument("Process: empty argv");
  // Everything the child needs is prepared before fork().
  std::vector<std::string> env_strings = build_env(env);
  std::vector<char*> cargv, cenv;
  for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  for (auto& e : env_strings) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  std::string out_s = out_file.string(), err_s = err_file.string();

  // The child reports a failed exec through this pipe; EOF means exec worked.
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(status_pipe[0]);
    close(status_pipe[1]);
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    setpgid(0, 0);
    // If the test process dies (crash, CTest timeout) take this child along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    int report = fcntl(status_pipe[1], F_DUPFD_CLOEXEC, 100);
    int keep = pass_fd >= 0 ? fcntl(pass_fd, F_DUPFD, 101) : -1;
    int nul = open("/dev/null", O_RDONLY);
    int o = open(out_s.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_s.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (report < 0 || nul < 0 || o < 0 || e < 0 || (pass_fd >= 0 && keep < 0)) _exit(127);
    dup2(nul, 0);
    dup2(o, 1);
    dup2(e, 2);
    int first_closed = 3;
    if (keep >= 0) {
      dup2(keep, 3);
      first_closed = 4;
    }
    if (close_range(first_closed, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
      for (int fd = first_closed; fd < 1024; ++fd)
        if (fd != report) fcntl(fd, F_SETFD, FD_CLOEXEC);
    signal(SIGPIPE, SIG_DFL);
    execvpe(cargv[0], cargv.data(), cenv.data());
    int err = errno;
    (void)!write(report, &err, sizeof err);
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so kill(-pid) works even before the child ran
  close(status_pipe[1]);
  int child_errno = 0;
  ssize_t n;
  do n = read(status_pipe[0], &child_errno, sizeof child_errno);
  while (n < 0 && errno == EINTR);
  close(status_pipe[0]);
  pid_ = pid;
  if (n > 0) {
    waitpid(pid, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(child_errno));
  }
}

Process::~Process() { kill_group(); }

bool Process::running() {
  if (status_) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) {
    if (WIFEXITED(st))
      status_ = ExitStatus{ExitStatus::Kind::Exited, WEXITSTATUS(st)};
    else if (WIFSIGNALED(st))
      status_ = ExitStatus{ExitStatus::Kind::Signaled, WTERMSIG(st)};
    else
      return true;  // stopped/continued: still alive
    return false;
  }
  // waitpid error: someone else reaped it; treat as gone with unknown status.
  status_ = ExitStatus{ExitStatus::Kind::Signaled, 0};
  return false;
}

ExitStatus Process::wait(Ms timeout) {
  wait_until([this] { return !running(); }, timeout, Ms(10));
  return status_ ? *status_ : ExitStatus{ExitStatus::Kind::TimedOut, pid_};
}

namespace {

// Whether any process of group `pgid` is still alive (zombies waiting for init do not count).
bool group_alive(pid_t pgid) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    // pid (comm) state ppid pgrp ...: comm may hold spaces and parentheses, so parse after the last ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t ppid = 0, pgrp = 0;
    if (rest >> state >> ppid >> pgrp && pgrp == pgid && state != 'Z' && state != 'X') return true;
  }
  return false;
}

}  // namespace

void Process::end_letting_group_leave(Ms linger) {
  if (pid_ <= 0) return;
  if (running()) {
    kill(pid_, SIGTERM);
    wait(Ms(2000));
  }
  wait_until([this] { return !group_alive(pid_); }, linger, Ms(20));
}

void Process::kill_group() {
  if (pid_ <= 0) return;
  if (running()) {
    kill(-pid_, SIGTERM);
    if (wait(Ms(2000)).kind == ExitStatus::Kind::TimedOut) {
      kill(-pid_, SIGKILL);
      int st = 0;
      if (waitpid(pid_, &st, 0) == pid_) status_ = ExitStatus{ExitStatus::Kind::Signaled, SIGKILL};
    }
  }
  // Anything the child left behind in its group.
  kill(-pid_, SIGKILL);
  pid_ = -1;
}

// ---- XServer -------------------------------------------------------------

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(Options options) : options_(options) {
  XSetErrorHandler(on_x_error);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
  // -displayfd: Xvfb picks a free display itself, so parallel tests never clash.
  // -br: a black root, so "still black" reliably means "not painted yet".
  try {
    xvfb_ =
        std::make_unique<Process>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen,
                                                           "-nolisten", "tcp", "-br", "-noreset"},
                                  EnvChanges{}, tmp_.path() / "xvfb.out", tmp_.path() / "xvfb.err", fds[1]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);

  std::string number;
  auto deadline = Clock::now() + Ms(15000);
  while (number.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, n);
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos)
    throw std::runtime_error("Xvfb did not report its display: " + tail(read_file(tmp_.path() / "xvfb.err")));
  name_ = ":" + number.substr(0, number.find('\n'));

  wait_until([this] { return (dpy_ = XOpenDisplay(name_.c_str())) != nullptr; }, Ms(5000), Ms(50));
  if (!dpy_) throw std::runtime_error("cannot open display " + name_);
  int ev, err, maj, min;
  if (!XTestQueryExtension(dpy_, &ev, &err, &maj, &min))
    throw std::runtime_error("the X server has no XTEST extension");
  // Xvfb starts the pointer mid-screen, right where a centred window lands.
  move_pointer(screen_width() - 1, screen_height() - 1);

  if (options_.window_manager) start_window_manager();
}

void XServer::start_window_manager() {
  // Private config/cache dirs: openbox then uses the system defaults, not the user's.
  std::filesystem::create_directories(tmp_.path() / "config");
  std::filesystem::create_directories(tmp_.path() / "cache");
  const std::string& name = options_.window_manager_name;
  std::vector<std::string> argv{name};
  if (name == "openbox") argv.push_back("--sm-disable");
  // fluxbox keeps its settings in ~/.fluxbox, which it writes at its first start.
  wm_ = std::make_unique<Process>(argv,
                                  EnvChanges{{"DISPLAY", name_},
                                             {"HOME", tmp_.path().string()},
                                             {"XDG_CONFIG_HOME", (tmp_.path() / "config").string()},
                                             {"XDG_CACHE_HOME", (tmp_.path() / "cache").string()}},
                                  tmp_.path() / (name + ".out"), tmp_.path() / (name + ".err"));
  if (!options_.wait_for_window_manager) return;
  if (name != "openbox") throw std::logic_error("only openbox is waited for");

  // EWMH: the WM is up when the root's check window points at itself.
  Atom check = atom(dpy_, "_NET_SUPPORTING_WM_CHECK");
  bool up = wait_until(
      [&] {
        if (!wm_->running()) return true;
        auto w = property_longs(dpy_, root(), check, XA_WINDOW);
        if (!w || w->empty()) return false;
        auto self = property_longs(dpy_, (*w)[0], check, XA_WINDOW);
        return self && !self->empty() && (*self)[0] == (*w)[0];
      },
      Ms(15000), Ms(20));
  if (!wm_->running())
    throw std::runtime_error("openbox exited: " + wm_->wait(Ms(0)).describe() + "\n" +
                             tail(read_file(tmp_.path() / "openbox.err")));
  if (!up) throw std::runtime_error("openbox did not take over the screen in time");

  // openbox sets the check window before it redirects maps, so a window mapped
  // right now may be left unmanaged. Map a probe until openbox lists it as a client.
  Atom client_list = atom(dpy_, "_NET_CLIENT_LIST");
  auto managed = [&](Window w) {
    auto v = property_longs(dpy_, root(), client_list, XA_WINDOW);
    return v && std::find(v->begin(), v->end(), w) != v->end();
  };
  Window probe = XCreateSimpleWindow(dpy_, root(), 0, 0, 8, 8, 0, 0, 0);
  XStoreName(dpy_, probe, "e2e-probe");
  bool ready = false;
  for (int attempt = 0; attempt < 30 && !ready && wm_->running(); ++attempt) {
    XMapWindow(dpy_, probe);
    XSync(dpy_, False);
    ready = wait_until([&] { return managed(probe); }, Ms(500), Ms(10));
    if (!ready) {
      XUnmapWindow(dpy_, probe);
      XSync(dpy_, False);
    }
  }
  XDestroyWindow(dpy_, probe);
  XSync(dpy_, False);
  if (!ready)
    throw std::runtime_error("openbox never started managing windows: " +
                             tail(read_file(tmp_.path() / "openbox.err")));
  wait_until([&] { return !managed(probe); }, Ms(2000), Ms(10));
}

XServer::~XServer() {
  // Close our connection first: Xlib exits the process on I/O errors to a dead server.
  // If the server already died, closing would end this process: leak the connection.
  if (dpy_ && xvfb_ && xvfb_->running()) XCloseDisplay(dpy_);
  wm_.reset();
  xvfb_.reset();
}

void XServer::kill_server() {
  kill(xvfb_->pid(), SIGKILL);
  if (xvfb_->wait(Ms(5000)).kind == ExitStatus::Kind::TimedOut)
    throw std::runtime_error("Xvfb outlived SIGKILL");
}

void XServer::move_pointer(int root_x, int root_y) {
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), root_x, root_y, CurrentTime);
  XSync(dpy_, False);
}

void XServer::focus_follows_pointer() {
  XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(dpy_, False);
}

void XServer::set_resources(const std::string& text) {
  XChangeProperty(dpy_, root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  XSync(dpy_, False);
}

std::string XServer::cursor_name() const {
  XFixesCursorImage* image = XFixesGetCursorImage(dpy_);
  if (!image) return {};
  std::string name = image->name ? image->name : "";
  XFree(image);
  return name;
}

Window XServer::root() const { return DefaultRootWindow(dpy_); }
int XServer::screen_width() const { return DisplayWidth(dpy_, DefaultScreen(dpy_)); }
int XServer::screen_height() const { return DisplayHeight(dpy_, DefaultScreen(dpy_)); }

// ---- App -----------------------------------------------------------------

App::App(XServer& server, EnvChanges env, std::vector<std::string> args, std::string program)
    : server_(server) {
  Launch launch = launch_command(program, args);
  wine_ = runs_under_wine(program);
  argv_ = launch.argv;
  env_ = launch.env;
  env_["DISPLAY"] = server.name();
  env_["WAYLAND_DISPLAY"] = std::nullopt;
  for (auto& [k, v] : env) env_[k] = v;
  this->launch();
}

void App::launch() {
  proc_ = std::make_unique<Process>(argv_, env_, tmp_.path() / "stdout", tmp_.path() / "stderr");
}

// Wine now and then cannot lay out a new process's address space, whatever the process: a
// fixed mapping it needs is already taken, and it ends before the program's first line runs.
// A Windows user never meets that, so it earns the program another start, not a failure.
bool App::wine_failed_to_start() const {
  if (!wine_) return false;
  const std::string err = stderr_text();
  for (const char* sign : {"failed to map the shared user data", "could not be mapped at preferred address"})
    if (err.find(sign) != std::string::npos) return true;
  return false;
}

App::~App() {
  // Wine starts its desktop manager (explorer.exe) into the program's group; it leaves by
  // itself about a second after the last program on its desktop has gone, as on a user's
  // machine. Killed with the program instead, it leaves the wineserver tearing that desktop
  // down while the next test's program may already be joining it.
  if (wine_) proc_->end_letting_group_leave(Ms(5000));
  proc_.reset();
}

std::string App::stdout_text() const { return read_file(tmp_.path() / "stdout"); }
std::string App::stderr_text() const { return read_file(tmp_.path() / "stderr"); }

std::string App::failure(const std::string& what) const {
  std::string err = stderr_text();
  return what + "\n--- program stderr ---\n" + (err.empty() ? "(empty)\n" : tail(err));
}

Window App::find_window() const {
  Display* d = dpy();
  if (server_.has_window_manager()) {
    auto clients = property_longs(d, server_.root(), atom(d, "_NET_CLIENT_LIST"), XA_WINDOW);
    if (!clients) return 0;
    for (unsigned long w : *clients) {
      auto t = window_title(d, w);
      if (!t || *t != kWindowTitle) continue;
      // Only our child's window counts, when it says whose it is.
      auto pid = property_longs(d, w, atom(d, "_NET_WM_PID"), XA_CARDINAL);
      if (pid && !pid->empty() && static_cast<pid_t>((*pid)[0]) != proc_->pid()) continue;
      return w;
    }
    return 0;
  }
  return find_in_tree(d, server_.root(), kWindowTitle);
}

void App::wait_for_frame(Ms timeout) {
  auto deadline = Clock::now() + timeout;
  auto left = [&] { return std::max(Ms(0), std::chrono::duration_cast<Ms>(deadline - Clock::now())); };
  auto mapped = [&] {
    return wait_until(
        [&] {
          if (!proc_->running()) return true;
          win_ = find_window();
          return win_ && viewable(dpy(), win_);
        },
        left());
  };
  bool ok = mapped();
  // On a busy machine the same failure may come twice running.
  while (!proc_->running() && relaunches_ < kWineRelaunches && wine_failed_to_start()) {
    std::fprintf(stderr, "e2e: Wine could not start the program, starting it once more:\n%s",
                 tail(stderr_text()).c_str());
    proc_->wait(Ms(0));
    ++relaunches_;
    launch();
    ok = mapped();
  }
  if (!proc_->running())
    throw std::runtime_error(
        failure("the program ended before its window was ready: " + proc_->wait(Ms(0)).describe()));
  if (!ok)
    throw std::runtime_error(
        failure(std::string("no mapped window titled \"") + kWindowTitle + "\" appeared in time"));
  if (server_.has_window_manager() && !wait_until([&] { return frame_extents().has_value(); }, left()))
    throw std::runtime_error(failure("the window manager never set _NET_FRAME_EXTENTS"));
}

void App::wait_for_window(Ms timeout) {
  auto deadline = Clock::now() + timeout;
  auto left = [&] { return std::max(Ms(0), std::chrono::duration_cast<Ms>(deadline - Clock::now())); };
  auto exited = [&] {
    return std::runtime_error(
        failure("the program ended before its window was ready: " + proc_->wait(Ms(0)).describe()));
  };

  wait_for_frame(timeout);

  // Painted: sample points across the client area no longer the black it starts with.
  bool ok = wait_until(
      [&] {
        if (!proc_->running()) return true;
        try {
          Rect g = geometry();
          if (g.width < 3 || g.height < 3) return false;
          const int xs[] = {1, g.width / 2, g.width - 2};
          const int ys[] = {1, g.height / 2, g.height - 2};
          for (int y : ys)
            for (int x : xs)
              if (pixel(x, y) == Rgb{0, 0, 0}) return false;
        } catch (const std::runtime_error&) {
          // Gone or unmapped meanwhile (a toolkit may recreate its window): look again.
          if (XWindow w = find_window()) win_ = w;
          return false;
        }
        return true;
      },
      left(), Ms(30));
  if (!proc_->running()) throw exited();
  if (!ok) throw std::runtime_error(failure("the window stayed unpainted (black)"));

  // The WM or the program may still move the window or repaint; wait for quiet.
  Rect last = geometry();
  auto still_since = Clock::now();
  wait_until(
      [&] {
        Rect g = geometry();
        if (g.x != last.x || g.y != last.y || g.width != last.width || g.height != last.height) {
          last = g;
          still_since = Clock::now();
        }
        return Clock::now() - still_since >= Ms(250);
      },
      std::min(left(), Ms(3000)), Ms(25));
  sync(Ms(150), std::min(left(), Ms(3000)));
}

Rect App::geometry() const {
  Display* d = dpy();
  XWindowAttributes a{};
  ErrorTrap trap(d);
  Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(d, win_, &a) ||
      !XTranslateCoordinates(d, win_, server_.root(), 0, 0, &x, &y, &child) || trap.failed())
    throw std::runtime_error("cannot read the window's geometry (window gone?)");
  return Rect{x, y, a.width, a.height};
}

std::optional<FrameExtents> App::frame_extents() const {
  auto v = property_longs(dpy(), win_, atom(dpy(), "_NET_FRAME_EXTENTS"), XA_CARDINAL);
  if (!v || v->size() < 4) return std::nullopt;
  return FrameExtents{static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]),
                      static_cast<int>((*v)[3])};
}

SizeHints App::normal_hints() const {
  XSizeHints h{};
  long supplied = 0;
  SizeHints out;
  ErrorTrap trap(dpy());
  if (!XGetWMNormalHints(dpy(), win_, &h, &supplied) || trap.failed()) return out;
  if (h.flags & PMinSize) {
    out.has_min = true;
    out.min_width = h.min_width;
    out.min_height = h.min_height;
  }
  if (h.flags & PMaxSize) {
    out.has_max = true;
    out.max_width = h.max_width;
    out.max_height = h.max_height;
  }
  return out;
}

std::vector<std::string> App::allowed_actions() const {
  std::vector<std::string> names;
  auto v = property_longs(dpy(), win_, atom(dpy(), "_NET_WM_ALLOWED_ACTIONS"), XA_ATOM);
  if (!v) return names;
  for (unsigned long a : *v) {
    ErrorTrap trap(dpy());
    char* n = XGetAtomName(dpy(), a);
    if (n && !trap.failed()) names.emplace_back(n);
    if (n) XFree(n);
  }
  return names;
}

std::optional<std::string> App::net_wm_name() const {
  return property_bytes(dpy(), win_, atom(dpy(), "_NET_WM_NAME"));
}

// A Latin-1 title is a STRING, which every window list reads (XFetchName), whatever the locale.
std::optional<std::string> App::wm_name() const { return property_bytes(dpy(), win_, XA_WM_NAME, XA_STRING); }

Rgb App::pixel(int x, int y) const { return grab(dpy(), win_, x, y, 1, 1).at(0, 0); }

Image App::capture() const {
  Rect g = geometry();
  return grab(dpy(), win_, 0, 0, g.width, g.height);
}

void App::move_to(int x, int y) {
  Window child = 0;
  int rx = 0, ry = 0;
  ErrorTrap trap(dpy());
  if (!XTranslateCoordinates(dpy(), win_, server_.root(), x, y, &rx, &ry, &child) || trap.failed())
    throw std::runtime_error("move_to: window gone");
  XTestFakeMotionEvent(dpy(), DefaultScreen(dpy()), rx, ry, CurrentTime);
  XFlush(dpy());
}

void App::press(int button) {
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), True, CurrentTime);
  XFlush(dpy());
}

void App::release(int button) {
  XTestFakeButtonEvent(dpy(), static_cast<unsigned>(button), False, CurrentTime);
  XFlush(dpy());
}

void App::click(int x, int y, int button) {
  move_to(x, y);
  XSync(dpy(), False);
  press(button);
  XSync(dpy(), False);
  release(button);
  XSync(dpy(), False);
}

static unsigned keycode_of(Display* d, const std::string& keysym_name) {
  const KeySym sym = XStringToKeysym(keysym_name.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
  if (code == 0) throw std::runtime_error("no key " + keysym_name + " on the X server's keyboard");
  return code;
}

void App::press_key(const std::string& keysym_name) {
  XTestFakeKeyEvent(dpy(), keycode_of(dpy(), keysym_name), True, CurrentTime);
  XFlush(dpy());
}

void App::release_key(const std::string& keysym_name) {
  XTestFakeKeyEvent(dpy(), keycode_of(dpy(), keysym_name), False, CurrentTime);
  XFlush(dpy());
}

void App::key(const std::string& keysym_name) {
  press_key(keysym_name);
  XSync(dpy(), False);
  release_key(keysym_name);
  XSync(dpy(), False);
}

bool App::wait_for_focus(Ms timeout) {
  Display* d = dpy();
  const auto inside_ours = [&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    ErrorTrap trap(d);
    for (Window w = focus; w != 0 && w != PointerRoot;) {
      if (w == win_) return true;
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &count) || trap.failed()) return false;
      if (children) XFree(children);
      if (w == root) return false;
      w = parent;
    }
    return false;
  };
  return wait_until(inside_ours, timeout);
}

bool App::ping(Ms timeout) {
  Display* d = dpy();
  const Window root = DefaultRootWindow(d);
  const Atom protocols = atom(d, "WM_PROTOCOLS"), ping = atom(d, "_NET_WM_PING");
  static long pings = 0;
  const long token = ++pings;                     // in the timestamp field, which the answer carries back
  XSelectInput(d, root, SubstructureNotifyMask);  // the answer is sent to the root window
  send_protocol_message(d, win_, ping, token, static_cast<long>(win_));
  XFlush(d);
  const bool answered = wait_until(
      [&] {
        XEvent reply;
        while (XCheckTypedEvent(d, ClientMessage, &reply)) {
          if (reply.xclient.message_type == protocols && static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
              reply.xclient.data.l[1] == token)
            return true;
        }
        return false;
      },
      timeout, Ms(2));
  XSelectInput(d, root, NoEventMask);
  XSync(d, True);  // the harness reads no other events: let the root's notifications go
  return answered;
}

bool App::sync(Ms quiet, Ms timeout) {
  XSync(dpy(), False);
  auto deadline = Clock::now() + timeout;
  ping(timeout);  // a program too busy to answer is judged by its pixels alone
  Image prev = capture();
  auto still_since = Clock::now();
  for (;;) {
    sleep_for(Ms(30));
    Image cur = capture();
    if (!(cur == prev)) {
      prev = std::move(cur);
      still_since = Clock::now();
    }
    if (Clock::now() - still_since >= quiet) return true;
    if (Clock::now() >= deadline) return false;
  }
}

bool App::wait_for_pixel_change(int x, int y, Rgb before, Ms timeout) {
  XSync(dpy(), False);
  return wait_until([&] { return pixel(x, y) != before; }, timeout, Ms(15));
}

void App::request_close() {
  Display* d = dpy();
  Atom del = atom(d, "WM_DELETE_WINDOW");
  Atom* list = nullptr;
  int n = 0;
  bool supported = false;
  if (XGetWMProtocols(d, win_, &list, &n)) {
    for (int i = 0; i < n; ++i) supported = supported || list[i] == del;
    XFree(list);
  }
  if (!supported) throw std::runtime_error("the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS");
  send_protocol_message(d, win_, del, CurrentTime, 0);
  XSync(d, False);
}

void App::destroy_window_as_another_client() {
  XDestroyWindow(dpy(), win_);
  XSync(dpy(), False);
}

ExitStatus App::wait_exit(Ms timeout) { return proc_->wait(timeout); }

// ---- run_program ---------------------------------------------------------

RunResult run_program(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
                      Ms timeout) {
  Launch launch = launch_command(program, args);
  for (auto& [k, v] : env) launch.env[k] = v;
  TempDir tmp;
  RunResult r;
  {
    Process p(launch.argv, launch.env, tmp.path() / "stdout", tmp.path() / "stderr");
    r.status = p.wait(timeout);
  }  // a program that hangs is killed here
  r.out = read_file(tmp.path() / "stdout");
  r.err = read_file(tmp.path() / "stderr");
  return r;
}

}  // namespace e2e
