// Reads the header of a RIFF WAVE image in place.
#include "RiffWave.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "LittleEndian.h"

namespace {

bool Is(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
  bool found = false;
  unsigned tag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
};

// The rates a WAVE player plays; anything else is a damaged header, and past 2^31 it would not
// even fit the int the player takes.
constexpr std::uint32_t kMinRate = 1, kMaxRate = 384000;

bool IsPlayablePcm(const Format& format) {
  return format.found && format.tag == 1 && (format.channels == 1 || format.channels == 2) &&
         (format.bits == 8 || format.bits == 16) && format.rate >= kMinRate && format.rate <= kMaxRate &&
         format.blockAlign == format.channels * format.bits / 8;
}

}  // namespace

bool ReadRiffWave(const void* image, std::size_t available, WaveSamples& out) {
  const auto* bytes = static_cast<const unsigned char*>(image);
  if (!bytes || available < 12 || !Is(bytes, "RIFF") || !Is(bytes + 8, "WAVE")) return false;
  const std::size_t end = std::min<std::size_t>(available, std::size_t{ReadU32(bytes + 4)} + 8);

  Format format;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t at = 12; at + 8 <= end;) {
    const unsigned char* chunk = bytes + at;
    const std::size_t size = ReadU32(chunk + 4);
    const bool fits = size <= end - at - 8;
    if (Is(chunk, "data")) {
      if (!fits) return false;  // samples would run past the end
      data = chunk + 8;
      dataSize = size;
    } else if (Is(chunk, "fmt ")) {
      if (!fits || size < 16) return false;
      format = {true,
                ReadU16(chunk + 8),
                ReadU16(chunk + 10),
                ReadU16(chunk + 20),
                ReadU16(chunk + 22),
                ReadU32(chunk + 12)};
    } else if (!fits) {
      break;  // trailing bytes that form no chunk
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!data || !IsPlayablePcm(format)) return false;

  out.sampleRate = static_cast<int>(format.rate);
  out.channels = static_cast<int>(format.channels);
  out.bitsPerSample = static_cast<int>(format.bits);
  out.data = data;
  out.size = dataSize - dataSize % format.blockAlign;
  return true;
}
