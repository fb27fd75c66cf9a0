// A desktop's accessibility bus beside a test's X server, as GNOME and KDE run one: a private
// session bus, at-spi2-core's bus launcher on it (the registry starts on demand), and a client of
// ours asking over AT-SPI what a screen reader would (atspi_client.py, on Debian's python3 with
// pyatspi). Header-only so the benchmarks can use it too.
#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"

namespace a11y {

inline constexpr const char* kPython = "/usr/bin/python3";  // Debian's, which has gi and pyatspi
inline constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

inline std::filesystem::path client_script() {
  return std::filesystem::path(TALLYO_SOURCE_DIR) / "tests" / "e2e" / "atspi_client.py";
}

// The environment of a desktop without any bus: neither session bus nor accessibility bus.
inline e2e::EnvChanges no_bus_env() {
  return {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"AT_SPI_BUS_ADDRESS", std::nullopt}};
}

// at-spi2-core's bus launcher, on the session bus (and X server) that env names; returned once
// it answers for the accessibility bus there. Its output goes to files in dir.
inline std::unique_ptr<e2e::Process> start_bus_launcher(const e2e::EnvChanges& env, const std::filesystem::path& dir) {
  auto launcher = std::make_unique<e2e::Process>(std::vector<std::string>{kBusLauncher, "--launch-immediately"}, env,
                                                 dir / "launcher.out", dir / "launcher.err");
  const bool up = e2e::wait_until(
      [&] {
        return e2e::run_program("dbus-send",
                                {"--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                                 "org.a11y.Bus.GetAddress"},
                                env, e2e::Ms(5000))
            .status.exited_with(0);
      },
      e2e::Ms(10000), e2e::Ms(50));
  if (!up) throw std::runtime_error("the accessibility bus did not start");
  return launcher;
}

// A client of the bus env names, listening for focus changes, each printed as "name\tfocused" to
// `file` once it has printed "ready"; with "told" for what the window tells a reader instead, each
// on a line.
inline std::unique_ptr<e2e::Process> listen(const e2e::EnvChanges& env, const std::filesystem::path& file,
                                            const std::string& command = "listen") {
  return std::make_unique<e2e::Process>(std::vector<std::string>{kPython, client_script().string(), command},
                                        env, file, file.string() + ".err");
}

class Bus {
 public:
  enum class Accessibility { Bus, SessionOnly };  // SessionOnly: a session bus alone, as on a desktop without at-spi2-core running

  explicit Bus(const e2e::XServer& server, Accessibility accessibility = Accessibility::Bus) {
    const auto runtime = tmp_.path() / "run", home = tmp_.path() / "home";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home);
    const auto socket = runtime / "bus";
    env_ = {{"DISPLAY", server.name()},
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"HOME", home.string()},
            {"GSETTINGS_BACKEND", "memory"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket.string()},
            {"AT_SPI_BUS_ADDRESS", std::nullopt},
            {"NO_AT_BRIDGE", std::nullopt}};
    session_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket.string()},
        env_, tmp_.path() / "session.out", tmp_.path() / "session.err");
    if (!e2e::wait_until([&] { return std::filesystem::exists(socket); }, e2e::Ms(10000)))
      throw std::runtime_error("the session bus did not start");
    if (accessibility == Accessibility::Bus) launcher_ = start_bus_launcher(env_, tmp_.path());
  }

  // For the program and every client: the bus, a private home and runtime directory.
  const e2e::EnvChanges& env() const { return env_; }

  // The accessibility bus (the launcher, its bus and the registry) killed at once, as a crash
  // would; the session bus stays.
  void kill_accessibility_bus() { launcher_->kill_group(); }
  // ...and a new one started on the same session bus, as a desktop's session services do.
  void restart_accessibility_bus() {
    launcher_->kill_group();
    launcher_ = start_bus_launcher(env_, tmp_.path());
  }
  // In its place, a stand-in that answers as `mode` says (fake_bus_launcher.py), its output in
  // `out`; returned once it owns the bus's name. The session bus can start a launcher for the
  // name itself, at any call to it while it has no owner: one it started before the stand-in
  // took the name is killed, and the stand-in, which gives up at once on a name taken, tries
  // again.
  std::unique_ptr<e2e::Process> replace_accessibility_bus_with(const std::string& mode,
                                                               const std::filesystem::path& out) {
    launcher_->kill_group();
    // Told by the stand-in itself: one that goes away when asked may be gone by the time we look.
    const auto said = [&] {
      std::ifstream in(out);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) kill_accessibility_bus_owner();
      auto fake = std::make_unique<e2e::Process>(
          std::vector<std::string>{kPython, (client_script().parent_path() / "fake_bus_launcher.py").string(), mode},
          env_, out, out.string() + ".err");
      e2e::wait_until([&] { return said().find("owned") != std::string::npos || !fake->running(); }, e2e::Ms(15000));
      if (said().find("owned") != std::string::npos) return fake;
    }
    std::ifstream err(out.string() + ".err");
    throw std::runtime_error("the stand-in did not take the bus's name:\n" +
                             std::string(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()));
  }
  // Whatever owns the accessibility bus's name now, killed.
  void kill_accessibility_bus_owner() const {
    const e2e::RunResult r = e2e::run_program(
        "dbus-send", {"--session", "--dest=org.freedesktop.DBus", "--print-reply", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:org.a11y.Bus"},
        env_, e2e::Ms(5000));
    const std::size_t at = r.out.find("uint32 ");
    if (at == std::string::npos) return;  // no owner: nothing to kill
    const pid_t owner = static_cast<pid_t>(std::stol(r.out.substr(at + 7)));
    if (owner > 0) ::kill(owner, SIGKILL);
    e2e::wait_until([&] { return !accessibility_bus_runs(); }, e2e::Ms(5000));
  }
  void kill_session_bus() { session_->kill_group(); }

  // Whether anything owns the accessibility bus's name on the session bus, asked without
  // starting the launcher.
  bool accessibility_bus_runs() const {
    const e2e::RunResult r = e2e::run_program(
        "dbus-send", {"--session", "--dest=org.freedesktop.DBus", "--print-reply", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"},
        env_, e2e::Ms(5000));
    if (!r.status.exited_with(0)) throw std::runtime_error("the session bus did not answer: " + r.err);
    return r.out.find("boolean true") != std::string::npos;
  }

  // One question of the client's: its answer lines on stdout, exit code 2 if the window is not on the bus.
  e2e::RunResult ask(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{client_script().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2e::run_program(kPython, argv, env_, e2e::Ms(30000));
  }

  std::unique_ptr<e2e::Process> listen(const std::filesystem::path& file,
                                       const std::string& command = "listen") const {
    return a11y::listen(env_, file, command);
  }

 private:
  e2e::TempDir tmp_;
  e2e::EnvChanges env_;
  std::unique_ptr<e2e::Process> session_;
  std::unique_ptr<e2e::Process> launcher_;
};

}  // namespace a11y
