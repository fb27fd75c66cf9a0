// Reading the little-endian integers of Windows file formats (RIFF WAVE, .ico) from bytes.
#pragma once

#include <cstdint>

inline std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t ReadU32(const unsigned char* p) {
  return ReadU16(p) | std::uint32_t{ReadU16(p + 2)} << 16;
}
