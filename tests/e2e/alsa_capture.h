// Sound from a program under Wine, taken from ALSA: its default device becomes a file plugin
// over the null device that appends every stream to one capture file. Wine's ALSA driver opens
// the device in each recording's own format, so the file holds the recordings bit for bit, one
// after another. The null device takes data as fast as it comes (Wine writes about four times
// faster than real time), so the file shows what was played and in which order, not when.
#pragma once

#include <filesystem>
#include <fstream>

#include "audio.h"
#include "harness.h"

namespace audio {

class AlsaCapture {
 public:
  explicit AlsaCapture(const std::filesystem::path& dir)
      : config_(dir / "asound.conf"), file_(dir / "capture.raw") {
    // The plain file form would empty the file for each new stream; a pipe to cat appends.
    std::ofstream(config_) << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"|cat >> \\\""
                           << file_.string() << "\\\"\"\n  format \"raw\"\n}\n";
  }

  // For the program's environment: the system's configuration first, then ours over it.
  e2e::EnvChanges env() const {
    return {{"ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf:" + config_.string()}};
  }
  const std::filesystem::path& file() const { return file_; }
  Stream stream() const { return Stream::from_file(file_); }

 private:
  std::filesystem::path config_, file_;
};

}  // namespace audio
