// What the program sends to its sound device, read back from SDL's disk audio driver
// (SDL_AUDIODRIVER=disk writes raw s16le mono 22050 Hz, zeros while nothing plays), and
// the recordings it should contain. Header-only so the benchmarks can use it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "harness.h"

namespace audio {

inline constexpr int kDeviceRate = 22050;
inline constexpr size_t kFrameBytes = 2;  // s16 mono

inline size_t bytes_for(double seconds) { return static_cast<size_t>(seconds * kDeviceRate) * kFrameBytes; }
inline double seconds_of(size_t bytes) { return static_cast<double>(bytes / kFrameBytes) / kDeviceRate; }

inline std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A plain PCM WAV with the 44-byte header the recordings use.
struct Wave {
  int rate = 0, channels = 0, bits = 0;
  std::string data;  // sample bytes as stored
  size_t frames() const { return data.size() / (static_cast<size_t>(channels) * bits / 8); }
  double seconds() const { return static_cast<double>(frames()) / rate; }
};

inline Wave load_wave(const std::filesystem::path& p) {
  std::string b = read_all(p);
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 ||
      b.compare(36, 4, "data") != 0 || u16(20) != 1)
    throw std::runtime_error("not a plain PCM WAV: " + p.string());
  Wave w;
  w.channels = static_cast<int>(u16(22));
  w.rate = static_cast<int>(u32(24));
  w.bits = static_cast<int>(u16(34));
  size_t size = u32(40);
  if (44 + size > b.size()) throw std::runtime_error("truncated WAV: " + p.string());
  w.data = b.substr(44, size);
  return w;
}

#ifdef TALLYO_SOURCE_DIR
inline Wave recording(const std::string& name) {
  return load_wave(std::filesystem::path(TALLYO_SOURCE_DIR) / "resources" / "recordings" / (name + ".wav"));
}
#endif

// The device stream as written so far.
class Stream {
 public:
  Stream() = default;
  explicit Stream(std::string bytes) : bytes_(std::move(bytes)) {}
  static Stream from_file(const std::filesystem::path& p) { return Stream(read_all(p)); }

  size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  int16_t sample_at(size_t byte) const {
    return static_cast<int16_t>(static_cast<unsigned char>(bytes_[byte]) |
                                static_cast<unsigned char>(bytes_[byte + 1]) << 8);
  }
  // Byte offset of `data` on a sample boundary at or after `from`.
  std::optional<size_t> find(const std::string& data, size_t from = 0) const {
    for (size_t at = bytes_.find(data, from); at != std::string::npos; at = bytes_.find(data, at + 1))
      if (at % kFrameBytes == 0) return at;
    return std::nullopt;
  }
  bool silent(size_t from, size_t to) const { return first_sound(from, to) == std::nullopt; }
  // First / last non-zero sample in [from, to), as byte offsets.
  std::optional<size_t> first_sound(size_t from, size_t to = std::string::npos) const {
    to = std::min(to, bytes_.size() - bytes_.size() % kFrameBytes);
    for (size_t at = from - from % kFrameBytes; at < to; at += kFrameBytes)
      if (sample_at(at) != 0) return at;
    return std::nullopt;
  }
  std::optional<size_t> last_sound(size_t from, size_t to = std::string::npos) const {
    to = std::min(to, bytes_.size() - bytes_.size() % kFrameBytes);
    for (size_t at = to; at > from;) {
      at -= kFrameBytes;
      if (sample_at(at) != 0) return at;
    }
    return std::nullopt;
  }

 private:
  std::string bytes_;
};

// Polls the stream file until pred accepts it; returns the last stream read.
inline std::optional<Stream> wait_for_stream(const std::filesystem::path& file,
                                             const std::function<bool(const Stream&)>& pred, e2e::Ms timeout,
                                             e2e::Ms step = e2e::Ms(20)) {
  Stream s;
  bool ok = e2e::wait_until(
      [&] {
        s = Stream::from_file(file);
        return pred(s);
      },
      timeout, step);
  if (!ok) return std::nullopt;
  return s;
}

// After some sound, at least `tail` of silence: whatever played has ended.
inline bool sound_then_silence(const Stream& s, size_t from, double tail) {
  auto last = s.last_sound(from);
  return last && s.size() >= *last + kFrameBytes + bytes_for(tail) && s.first_sound(from).has_value();
}

// A TZ value that makes the local clock read `hour` (0-23) at this moment: the local minute
// stays the UTC one, so pick an hour with room on both sides of it. Written as a three-letter
// name and whole hours, the one form that POSIX and the Windows C library (under Wine) read alike.
inline std::string tz_for_local_hour(int hour) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  int ahead = ((hour - utc.tm_hour) % 24 + 24) % 24;  // local = UTC + ahead
  if (ahead > 12) ahead -= 24;
  // POSIX counts the offset westwards: UTC+7 is written "-7".
  char buf[32];
  std::snprintf(buf, sizeof buf, "TST%d", -ahead);
  return buf;
}

}  // namespace audio
