// A desktop like a user's session, for the benchmarks: an X server with openbox, a session bus
// and a sound server (PulseAudio unless asked otherwise, see sound_server.h), all private to the
// bench. Each is started here and ended by its pid (its process group) when the Desktop goes.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "harness.h"
#include "sound_server.h"

namespace bench {

class Desktop {
 public:
  explicit Desktop(SoundServer::Kind sound = SoundServer::Kind::PulseAudio) {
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
  e2e::EnvChanges env_;
};

}  // namespace bench
