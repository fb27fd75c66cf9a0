// Sound from a program under Wine in real time without a sound server: ALSA's default device is
// its file plugin over the null device, handing each stream as a WAV to e2e_paced_sink, which
// plays it into one capture file at the stream's own rate. The samples arrive bit for bit, at
// the pace of a real device, so a click can cut off a recording that is still playing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "audio.h"
#include "harness.h"

namespace audio {

class PacedCapture {
 public:
  PacedCapture(const std::filesystem::path& dir, const std::string& sink)
      : config_(dir / "asound.conf"), file_(dir / "capture.raw") {
    std::ofstream{file_};  // there before any sound, as a device is
    std::ofstream(config_) << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"|" << sink
                           << " \\\"" << file_.string() << "\\\"\"\n  format \"wav\"\n}\n";
  }

  e2e::EnvChanges env() const {
    return {{"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + config_.string()}};
  }
  Stream stream() const { return Stream::from_file(file_); }

 private:
  std::filesystem::path config_, file_;
};

}  // namespace audio
