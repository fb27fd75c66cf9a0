// A sound server private to a benchmark, as a user's desktop runs one: PulseAudio, or PipeWire
// with its session manager (WirePlumber) and its PulseAudio server (pipewire-pulse). Its one
// sink is a null sink called "bench", which plays at the pace of a real device and whose monitor
// carries what it played. Every process is started here and ended by its pid (its process group)
// when the SoundServer goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.h"

namespace bench {

class SoundServer {
 public:
  enum class Kind { PulseAudio, PipeWire };

  // `dir`: an empty directory for the server's socket, home and logs; `bus`: the session bus's
  // address, which both servers look for.
  SoundServer(Kind kind, const std::filesystem::path& dir, const std::string& bus)
      : kind_(kind), dir_(dir), socket_(dir / "run" / "pulse" / "native") {
    std::filesystem::create_directories(dir_ / "home");
    std::filesystem::create_directories(dir_ / "run");
    own_env_ = {{"HOME", (dir_ / "home").string()},
                {"XDG_RUNTIME_DIR", (dir_ / "run").string()},
                {"XDG_CONFIG_HOME", (dir_ / "home" / ".config").string()},
                {"XDG_STATE_HOME", (dir_ / "home" / ".state").string()},
                {"DBUS_SESSION_BUS_ADDRESS", bus},
                {"PULSE_SERVER", std::nullopt}};
    if (kind == Kind::PulseAudio)
      start_pulseaudio();
    else
      start_pipewire();
  }

  Kind kind() const { return kind_; }
  const char* name() const { return kind_ == Kind::PulseAudio ? "PulseAudio" : "PipeWire (pipewire-pulse)"; }
  // The server's address as PulseAudio clients take it.
  std::string address() const { return "unix:" + socket_.string(); }
  // What a client on this desktop finds in its environment: the PulseAudio socket, and the
  // runtime directory where PipeWire's own socket lies, for clients that speak PipeWire.
  e2e::EnvChanges client_env() const {
    return {{"PULSE_SERVER", address()}, {"XDG_RUNTIME_DIR", (dir_ / "run").string()}};
  }

 private:
  e2e::Process& start(const std::string& name, std::vector<std::string> argv) {
    processes_.push_back(
        std::make_unique<e2e::Process>(argv, own_env_, dir_ / (name + ".out"), dir_ / (name + ".err")));
    return *processes_.back();
  }

  void wait_for(const std::filesystem::path& path, const std::string& what) {
    if (!e2e::wait_until([&] { return std::filesystem::exists(path); }, e2e::Ms(10000)))
      throw std::runtime_error(what + " did not start; see " + dir_.string());
  }

  void start_pulseaudio() {
    std::filesystem::create_directories(socket_.parent_path());
    const auto script = dir_ / "default.pa";
    // Without rewinds: a sink that rewinds to mix a new stream in at once has already handed its
    // monitor the stretch it plays again, so the monitor would run ahead of the clock.
    std::ofstream(script)
        << "load-module module-null-sink sink_name=bench norewinds=1\nset-default-sink bench\n"
        << "load-module module-native-protocol-unix socket=" << socket_.string() << " auth-anonymous=1\n";
    start("pulseaudio", {"pulseaudio", "-n", "-F", script.string(), "--daemonize=no", "--exit-idle-time=-1",
                         "--use-pid-file=no", "--log-target=stderr"});
    wait_for(socket_, "PulseAudio");
  }

  void start_pipewire() {
    start("pipewire", {"pipewire"});
    wait_for(dir_ / "run" / "pipewire-0", "PipeWire");
    start("wireplumber", {"wireplumber"});
    start("pipewire-pulse", {"pipewire-pulse"});
    wait_for(socket_, "pipewire-pulse");
    // The sink as a PulseAudio client makes it, so that it is the one a desktop's tools show.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"pactl", "load-module", "module-null-sink", "sink_name=bench"},
          std::vector<std::string>{"pactl", "set-default-sink", "bench"}}) {
      e2e::EnvChanges env = own_env_;
      env["PULSE_SERVER"] = address();
      const auto result = e2e::run_program(command[0], {command.begin() + 1, command.end()}, env);
      if (!result.status.exited_with(0))
        throw std::runtime_error("pipewire-pulse refused " + command[1] + ": " + result.err);
    }
  }

  Kind kind_;
  std::filesystem::path dir_, socket_;
  e2e::EnvChanges own_env_;
  std::vector<std::unique_ptr<e2e::Process>> processes_;
};

}  // namespace bench
