// A desktop like a user's session, for the benchmarks: an X server with openbox, a session bus
// and a sound server (PulseAudio unless asked otherwise, see sound_server.h), and where asked an
// accessibility bus as GNOME and KDE run one (at-spi2-core's launcher), all private to the bench.
// Each is started here and ended by its pid (its process group) when the Desktop goes.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "accessibility_bus.h"
#include "harness.h"
#include "sound_server.h"

namespace bench {

class Desktop {
 public:
  enum class Accessibility { Absent, Bus };

  explicit Desktop(SoundServer::Kind sound = SoundServer::Kind::PulseAudio,
                   Accessibility accessibility = Accessibility::Absent) {
    const auto dir = tmp_.path();
    const std::string bus = (dir / "bus").string();
    bus_ =
        std::make_unique<e2e::Process>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                                "--nopidfile", "--address=unix:path=" + bus},
                                       e2e::EnvChanges{}, dir / "bus.out", dir / "bus.err");
    if (!e2e::wait_until([&] { return std::filesystem::exists(bus); }, e2e::Ms(10000)))
      throw std::runtime_error("the session bus did not start");
    std::filesystem::create_directories(dir / "sound");
    sound_ = std::make_unique<SoundServer>(sound, dir / "sound", "unix:path=" + bus);
    env_ = sound_->client_env();
    env_["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus;
    if (accessibility == Accessibility::Bus) {
      e2e::EnvChanges launcher_env = env_;
      launcher_env["DISPLAY"] = x_.name();
      launcher_env["GSETTINGS_BACKEND"] = "memory";
      launcher_ = a11y::start_bus_launcher(launcher_env, dir);
    }
  }

  e2e::XServer& x() { return x_; }
  const SoundServer& sound() const { return *sound_; }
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
  std::unique_ptr<e2e::Process> bus_;
  std::unique_ptr<SoundServer> sound_;
  std::unique_ptr<e2e::Process> launcher_;  // the accessibility bus, where there is one
  e2e::EnvChanges env_;
};

}  // namespace bench
