// A desktop like a user's session, for the benchmarks: an X server with openbox, a session bus
// and a sound server (PulseAudio with a null sink), all private to the bench. Each is started
// here and ended by its pid (its process group) when the Desktop goes.
#pragma once

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "harness.h"

namespace bench {

class Desktop {
 public:
  Desktop() {
    const auto dir = tmp_.path();
    const std::string bus = (dir / "bus").string();
    bus_ =
        std::make_unique<e2e::Process>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                                "--nopidfile", "--address=unix:path=" + bus},
                                       e2e::EnvChanges{}, dir / "bus.out", dir / "bus.err");
    const std::string socket = (dir / "pulse" / "native").string();
    std::filesystem::create_directories(dir / "pulse");
    std::ofstream(dir / "pulse" / "default.pa")
        << "load-module module-native-protocol-unix socket=" << socket << " auth-anonymous=1\n"
        << "load-module module-null-sink sink_name=bench\nset-default-sink bench\n";
    sound_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{"pulseaudio", "-n", "-F", (dir / "pulse" / "default.pa").string(),
                                 "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--log-target=stderr"},
        e2e::EnvChanges{{"HOME", (dir / "pulse").string()},
                        {"XDG_RUNTIME_DIR", (dir / "pulse").string()},
                        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus}},
        dir / "pulse.out", dir / "pulse.err");
    const bool up = e2e::wait_until(
        [&] { return std::filesystem::exists(bus) && std::filesystem::exists(socket); }, e2e::Ms(10000));
    if (!up) throw std::runtime_error("the session bus or the sound server did not start");
    env_ = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus}, {"PULSE_SERVER", "unix:" + socket}};
  }

  e2e::XServer& x() { return x_; }
  // What a program started on this desktop finds in its environment, besides DISPLAY.
  const e2e::EnvChanges& env() const { return env_; }
  e2e::EnvChanges env_with(const e2e::EnvChanges& more) const {
    e2e::EnvChanges all = env_;
    for (const auto& [k, v] : more) all[k] = v;
    return all;
  }

 private:
  e2e::TempDir tmp_;
  e2e::XServer x_;
  std::unique_ptr<e2e::Process> bus_, sound_;
  e2e::EnvChanges env_;
};

}  // namespace bench
