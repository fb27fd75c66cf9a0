// What a Windows program asked winmm to play, read from Wine's trace of winmm (WINEDEBUG=+winmm
// on the program's stderr): each sndPlaySoundA or PlaySoundA call as the program's own thread made
// it, logged before Wine does anything with the sound. So it shows the program's part even where
// the Wine under it then plays nothing. A sound played from memory is named by the place of its
// bytes in the executable's image, which recording_address finds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace winmm {

// mmsystem.h's flags, as the trace shows them.
inline constexpr std::uint32_t kAsync = 0x1, kMemory = 0x4, kResource = 0x40004;

struct Request {
  std::uint64_t sound = 0;   // the name's address, or the bytes' for a sound in memory
  std::uint64_t module = 0;  // where the module holding a resource sound is loaded; 0 for none
  std::uint32_t flags = 0;
};

// Wine's line for each call, in order:
//   0024:trace:winmm:MULTIMEDIA_PlaySound pszSound='000000014004B3A4' hmod=0000000140000000 fdwSound=00040005
inline std::vector<Request> requests(const std::string& trace) {
  static const std::regex line(
      R"(:trace:winmm:MULTIMEDIA_PlaySound pszSound='([0-9A-Fa-f]+)' hmod=([0-9A-Fa-f]+) fdwSound=([0-9A-Fa-f]+))");
  std::vector<Request> out;
  for (std::sregex_iterator m(trace.begin(), trace.end(), line), end; m != end; ++m) {
    out.push_back({std::stoull((*m)[1], nullptr, 16), std::stoull((*m)[2], nullptr, 16),
                   static_cast<std::uint32_t>(std::stoul((*m)[3], nullptr, 16))});
  }
  return out;
}

// Where the bytes of a recording (a whole .wav file, as the resource script embeds it) lie in the
// executable's image, as an offset from where the image is loaded; nothing when the executable
// does not hold them once, in a section.
inline std::optional<std::uint32_t> recording_address(const std::filesystem::path& exe,
                                                      const std::filesystem::path& wav) {
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string image = read(exe), recording = read(wav);
  const size_t at = image.find(recording);
  if (recording.empty() || at == std::string::npos || image.find(recording, at + 1) != std::string::npos)
    return std::nullopt;
  auto u16 = [&](size_t i) -> std::uint32_t {
    return static_cast<unsigned char>(image.at(i)) | static_cast<unsigned char>(image.at(i + 1)) << 8;
  };
  auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  // The PE header's file header, then the optional header, then the section table.
  const size_t pe = u32(0x3c), sections = u16(pe + 6), table = pe + 24 + u16(pe + 20);
  for (size_t s = 0; s < sections; ++s) {
    const size_t entry = table + s * 40;
    const std::uint32_t address = u32(entry + 12), size = u32(entry + 16), offset = u32(entry + 20);
    if (at >= offset && at + recording.size() <= std::uint64_t{offset} + size)
      return static_cast<std::uint32_t>(address + (at - offset));
  }
  return std::nullopt;
}

}  // namespace winmm
