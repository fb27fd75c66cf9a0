// Sound from a program under Wine in real time: a private PulseAudio server whose only sink is
// a null sink at the recordings' rate, recorded from its monitor by parec. The program reaches
// it through ALSA's pulse plugin (the prefix routes winmm to ALSA), which converts on the way,
// so the capture carries the recordings closely but not bit for bit (see similarity.h). Unlike
// the ALSA file capture it plays at the pace of a real device, so a click can cut off a
// recording that is still playing.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "audio.h"
#include "harness.h"

namespace audio {

class PulseCapture {
 public:
  explicit PulseCapture(const std::filesystem::path& dir)
      : dir_(dir / "pulse"), socket_(dir_ / "native"), file_(dir / "capture.raw") {
    start_server();
    start_recorder();
  }

  // For the program's environment: ALSA's default device is the pulse plugin, to our server.
  e2e::EnvChanges env() const {
    return {{"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + (dir_ / "asound.conf").string()},
            {"PULSE_SERVER", server_address()}};
  }
  Stream stream() const { return Stream::from_file(file_); }
  // Ends the server, as a crash of it would: its clients lose their connections.
  void kill_server() {
    recorder_.reset();
    server_.reset();
  }
  std::string recorder_errors() const { return read_all(dir_ / "parec.err"); }

 private:
  std::string server_address() const { return "unix:" + socket_.string(); }

  void start_server() {
    std::filesystem::create_directories(dir_ / "home");
    // The sink before the socket: once a client can connect, there is something to record.
    // Without rewinds: a sink that rewinds to mix a new stream in at once has already handed
    // its monitor silence for that stretch, so the opening of a sound would be missing.
    std::ofstream(dir_ / "server.pa")
        << "load-module module-null-sink sink_name=capture rate=" << kDeviceRate
        << " channels=1 format=s16le norewinds=1\n"
        << "load-module module-native-protocol-unix socket=" << socket_.string() << " auth-anonymous=1\n";
    std::ofstream(dir_ / "asound.conf") << "pcm.!default { type pulse }\nctl.!default { type pulse }\n";
    // A home and runtime directory of its own: nothing of the user's server or settings.
    server_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                                 "--exit-idle-time=-1", "-F", (dir_ / "server.pa").string()},
        e2e::EnvChanges{{"HOME", (dir_ / "home").string()},
                        {"XDG_RUNTIME_DIR", dir_.string()},
                        {"XDG_CONFIG_HOME", (dir_ / "home").string()},
                        {"PULSE_SERVER", std::nullopt}},
        dir_ / "server.out", dir_ / "server.err");
    e2e::wait_until([&] { return std::filesystem::exists(socket_) || !server_->running(); }, e2e::Ms(10000));
    if (!server_->running() || !std::filesystem::exists(socket_))
      throw std::runtime_error("the private PulseAudio server did not start: " +
                               read_all(dir_ / "server.err"));
  }

  void start_recorder() {
    recorder_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{"parec", "-d", "capture.monitor", "--raw", "--format=s16le",
                                 "--rate=" + std::to_string(kDeviceRate), "--channels=1",
                                 "--latency-msec=10"},
        e2e::EnvChanges{{"PULSE_SERVER", server_address()}}, file_, dir_ / "parec.err");
    // The idle sink still runs, so the recording grows before any sound.
    if (!e2e::wait_until(
            [&] { return std::filesystem::exists(file_) && std::filesystem::file_size(file_) > 0; },
            e2e::Ms(10000)))
      throw std::runtime_error("parec recorded nothing: " + read_all(dir_ / "parec.err"));
  }

  std::filesystem::path dir_, socket_, file_;
  std::unique_ptr<e2e::Process> server_, recorder_;
};

}  // namespace audio
