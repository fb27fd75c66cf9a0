// A recording's length from its RIFF WAVE header: the data chunk's bytes over the format's
// bytes per second, the chunks walked within the resource's own size.
#include "RecordingLength.h"

#include <cstdint>
#include <cstring>

#include "winapi.h"

namespace {

std::uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

// 0 when the bytes are no RIFF WAVE with a format and its data.
unsigned LengthMs(const unsigned char* bytes, std::size_t size) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return 0;
  std::uint64_t bytesPerSecond = 0, dataBytes = 0;
  for (std::size_t at = 12; at + 8 <= size;) {
    const std::uint64_t chunk = U32(bytes + at + 4);
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && chunk >= 16 && at + 8 + 16 <= size)
      bytesPerSecond = U32(bytes + at + 8 + 8);
    if (std::memcmp(bytes + at, "data", 4) == 0) dataBytes = chunk;
    at += 8 + chunk + (chunk & 1);
  }
  if (bytesPerSecond == 0) return 0;
  return static_cast<unsigned>((dataBytes * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

}  // namespace

unsigned RecordingLengthMs(const std::string& name) {
  const std::wstring wideName(name.begin(), name.end());
  HRSRC found = FindResourceW(nullptr, wideName.c_str(), L"WAVE");
  if (!found) return 0;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
  const unsigned length = bytes ? LengthMs(bytes, SizeofResource(nullptr, found)) : 0;
  return length ? length : LongestRecordingMs;
}
