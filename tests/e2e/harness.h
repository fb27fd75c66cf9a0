// End-to-end harness: runs the real tallyo47 binary on a private Xvfb (optionally
// under openbox) and drives it through Xlib/XTest the way a person would.
//
// Everything started here lives in its own process group and is killed and reaped
// by the owning object's destructor, so a failing test never leaves servers behind.
// Setup problems (Xvfb will not start, the window never appears, ...) throw
// std::runtime_error with the program's stderr attached; GoogleTest reports those.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status...) break GoogleTest.
struct _XDisplay;

namespace e2e {

using XDisplay = ::_XDisplay;
using XWindow = unsigned long;

using Ms = std::chrono::milliseconds;

inline constexpr const char* kWindowTitle = "Tallyo_47";

// Path of the executable under test, taken from the command line by e2e_main.
void set_program_path(std::string path);
const std::string& program_path();

// Changes to a child's environment: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string to_string(const Rgb& c);
std::ostream& operator<<(std::ostream& os, const Rgb& c);

// An RGB snapshot of (part of) a window.
class Image {
 public:
  Image() = default;
  Image(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, Rgb c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
  bool save_ppm(const std::filesystem::path& path) const;  // for looking at failures
  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};
struct SizeHints {
  bool has_min = false, has_max = false;
  int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
};

struct ExitStatus {
  enum class Kind { Exited, Signaled, TimedOut } kind = Kind::TimedOut;
  int value = -1;  // exit code, or signal number; for TimedOut, the process still running
  bool exited_with(int code) const { return kind == Kind::Exited && value == code; }
  // "exit code 0", "killed by signal 11 (...)", or "still running when the wait timed out" with
  // where each of its threads is, as gdb finds them, while it still runs: a program that will not
  // end is shown stuck, not only late.
  std::string describe() const;
};

// A private temporary directory, removed on destruction unless E2E_KEEP_TMP is set.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A child process leading its own process group. stdin is /dev/null, stdout/stderr
// go to the given files. If pass_fd >= 0 that descriptor is handed to the child as fd 3.
// The destructor terminates the whole group (TERM, then KILL) and reaps the child.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const EnvChanges& env, const std::filesystem::path& out_file,
          const std::filesystem::path& err_file, int pass_fd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();               // reaps the child if it has ended
  ExitStatus wait(Ms timeout);  // does not kill on timeout
  // Asks the child alone to end (SIGTERM) if it still runs, then gives whatever it started
  // into its group until `linger` to leave by itself; kill_group() ends what is left.
  void end_letting_group_leave(Ms linger);
  void kill_group();

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

// A private X server (Xvfb on a display number it picks itself) with openbox on it.
// The pointer starts parked in the bottom-right screen corner, off any window, so a
// program never sees it resting over its window unless a test puts it there.
class XServer {
 public:
  struct Options {
    bool window_manager = true;
    int width = 1024, height = 768;
    // Which window manager: "openbox" or "fluxbox".
    std::string window_manager_name = "openbox";
    // false: the window manager is started and not waited for, as a session's login starts it
    // beside the programs it starts (openbox only is waited for).
    bool wait_for_window_manager = true;
  };
  XServer();
  explicit XServer(Options options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  XDisplay* display() const { return dpy_; }
  const std::string& name() const { return name_; }  // e.g. ":3"
  XWindow root() const;
  int screen_width() const;
  int screen_height() const;
  bool has_window_manager() const { return wm_ != nullptr; }
  void move_pointer(int root_x, int root_y);
  // Gives the keyboard focus to whatever window the pointer is in, as a desktop whose focus
  // follows the mouse does.
  void focus_follows_pointer();
  // Replaces the X resources desktops keep on the root window (what `xrdb` loads), such as
  // "Xft.dpi:\t192\n" for a screen scaled to 200 %.
  void set_resources(const std::string& text);
  // The name of the cursor the server shows now ("hand2", "left_ptr"...), empty if it has none.
  std::string cursor_name() const;
  const std::filesystem::path& work_dir() const { return tmp_.path(); }
  // Kills the X server at once, as a crash would, and waits until it has gone. From then on
  // nothing here may use display(): Xlib ends a process that talks to a dead server.
  void kill_server();

 private:
  void start_window_manager();

  Options options_;
  TempDir tmp_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> wm_;
  XDisplay* dpy_ = nullptr;
  std::string name_;
};

// The program under test, running on an XServer.
class App {
 public:
  // env is applied on top of this process's environment; DISPLAY is set to the
  // server and WAYLAND_DISPLAY removed unless env says otherwise.
  explicit App(XServer& server, EnvChanges env = {}, std::vector<std::string> args = {},
               std::string program = program_path());
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Waits until the top-level window titled kWindowTitle is mapped, framed (with a
  // WM), painted (sampled pixels no longer black) and has stopped changing.
  // Throws on timeout, with the program's stderr in the message.
  void wait_for_window(Ms timeout = Ms(15000));
  // Only the first part of that: mapped and framed, whatever its pixels (which cannot be read
  // where the window lies off the screen).
  void wait_for_frame(Ms timeout = Ms(15000));

  XWindow window() const { return win_; }
  pid_t pid() const { return proc_->pid(); }
  bool running() { return proc_->running(); }
  std::string stdout_text() const;
  std::string stderr_text() const;

  // Queries on the client window.
  Rect geometry() const;  // position on the root, client size
  std::optional<FrameExtents> frame_extents() const;
  SizeHints normal_hints() const;
  std::vector<std::string> allowed_actions() const;  // atom names
  std::optional<std::string> net_wm_name() const;
  std::optional<std::string> wm_name() const;
  Rgb pixel(int x, int y) const;
  Image capture() const;  // whole client area

  // Input, in client coordinates.
  void move_to(int x, int y);
  void press(int button);
  void release(int button);
  void click(int x, int y, int button = 1);
  // Keys by their X keysym names ("Left", "Return", "Tab", "5", "Shift_L"...), to whichever
  // window has the keyboard focus. Throws if the server's keyboard has no such key.
  void press_key(const std::string& keysym_name);
  void release_key(const std::string& keysym_name);
  void key(const std::string& keysym_name);  // pressed and released
  // Waits until the keyboard's focus is on the window (or a window inside it), where keys reach
  // it: a window manager, or Wine, gives it the focus a while after it is shown on a busy
  // machine. False on timeout.
  bool wait_for_focus(Ms timeout = Ms(10000));
  // Flushes our requests, waits until the program has read them (it answers a ping), then
  // until the client area has stopped changing (bounded); returns false if it was still
  // changing when time ran out.
  bool sync(Ms quiet = Ms(150), Ms timeout = Ms(3000));
  // Sends the window a _NET_WM_PING and waits for the answer, which the program gives only
  // once it has read every event sent before; false if none came within the timeout.
  bool ping(Ms timeout = Ms(3000));
  // Waits until pixel (x, y) differs from `before`; false on timeout.
  bool wait_for_pixel_change(int x, int y, Rgb before, Ms timeout = Ms(3000));

  // Closes as a person would: WM_DELETE_WINDOW through WM_PROTOCOLS.
  void request_close();
  // Destroys the program's window from the harness's own connection, as another program (a
  // window list, xdotool windowclose) may; waits until the server has done it.
  void destroy_window_as_another_client();
  ExitStatus wait_exit(Ms timeout = Ms(10000));

 private:
  XDisplay* dpy() const { return server_.display(); }
  XWindow find_window() const;
  std::string failure(const std::string& what) const;
  void launch();
  bool wine_failed_to_start() const;

  XServer& server_;
  TempDir tmp_;
  std::vector<std::string> argv_;
  EnvChanges env_;
  std::unique_ptr<Process> proc_;
  bool wine_ = false;  // the program runs under Wine
  static constexpr int kWineRelaunches = 3;
  int relaunches_ = 0;
  XWindow win_ = 0;
};

// Runs a program to completion without any X server of ours (e.g. the no-display case).
struct RunResult {
  ExitStatus status;
  std::string out, err;
};
RunResult run_program(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env,
                      Ms timeout = Ms(15000));

// Polls pred every `step` until it holds or timeout passes; returns its last value.
bool wait_until(const std::function<bool()>& pred, Ms timeout, Ms step = Ms(20));

}  // namespace e2e
