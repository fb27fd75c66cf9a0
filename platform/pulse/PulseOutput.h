// Sound straight to the desktop's sound server, PulseAudio or PipeWire's PulseAudio server, for
// the click that must be heard at once. SDL's driver keeps the server's buffer full of silence,
// so every sound waits behind it; here nothing is written while silent, and a recording is
// written whole, where the server will play it next, the moment it is asked for.
#pragma once

#include <memory>

#include "RiffWave.h"

namespace pulse {

class Output {
 public:
  // Connects to the server the environment names (or the user's own), starting none; null if
  // there is none or it does not answer within a second.
  static std::unique_ptr<Output> Connect();
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Stops what plays and starts `wave`; false once the server has gone.
  bool Play(const WaveSamples& wave);
  // Stops what plays.
  void Stop();

 private:
  struct Connection;
  explicit Output(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace pulse
