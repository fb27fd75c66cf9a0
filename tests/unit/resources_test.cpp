// The recordings built into the executable: every one found by its exact name, each a plain
// RIFF WAVE of the expected layout; anything else found nowhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RiffWave.h"
#include "winapi.h"

namespace {

// Assembles four bytes lowest first, as RIFF stores its numbers. The top byte is widened to
// unsigned before the shift because a byte of 0x80 or more shifted by 24 does not fit a signed
// int. The bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}
unsigned U16(const unsigned char* p) { return p[0] | p[1] << 8; }

struct Recording {
  std::string name;
  std::uint32_t rate;
};

std::vector<Recording> AllRecordings() {
  std::vector<Recording> all;
  for (int i = 0; i <= 111; ++i) all.push_back({"NUM_" + std::to_string(i), i >= 103 ? 32000u : 22050u});
  for (const char* greeting : {"GOOD_MORN", "GOOD_NOON", "GOOD_EVEN", "GOOD_NIGT"})
    all.push_back({greeting, 22050});
  for (const char* words : {"PRAISE", "ALL_RIGHT", "RIGHT", "OF_TEN", "OF_NINE"})
    all.push_back({words, 22050});
  return all;
}

// Widens the name one char at a time, which is right only for ASCII names such as these.
HRSRC Find(const std::string& name, const wchar_t* type = L"WAVE") {
  const std::wstring wide(name.begin(), name.end());
  return FindResourceW(nullptr, wide.c_str(), type);
}

TEST(ResourcesTest, EveryRecordingIsBuiltInWithItsLayout) {
  const std::vector<Recording> all = AllRecordings();
  ASSERT_EQ(all.size(), 121u);
  for (const Recording& r : all) {
    SCOPED_TRACE(r.name);
    HRSRC found = Find(r.name);
    ASSERT_NE(found, nullptr);
    const auto* b = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    const std::size_t size = SizeofResource(nullptr, found);
    ASSERT_NE(b, nullptr);
    ASSERT_GE(size, 44u);
    EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
    EXPECT_EQ(U32(b + 4), size - 8);
    EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b + 16), 16u);
    EXPECT_EQ(U16(b + 20), 1u);  // PCM
    EXPECT_EQ(U16(b + 22), 1u);  // mono
    EXPECT_EQ(U32(b + 24), r.rate);
    EXPECT_EQ(U32(b + 28), r.rate * 2);
    EXPECT_EQ(U16(b + 32), 2u);
    EXPECT_EQ(U16(b + 34), 16u);
    EXPECT_EQ(std::memcmp(b + 36, "data", 4), 0);
    const std::uint32_t samples = U32(b + 40);
    EXPECT_EQ(samples % 2, 0u);
    EXPECT_LE(44 + samples, size);
    const double seconds = samples / 2.0 / r.rate;
    EXPECT_GE(seconds, 0.5);
    EXPECT_LE(seconds, 1.7);
    WaveSamples wave;
    EXPECT_TRUE(ReadRiffWave(b, size, wave));
    EXPECT_EQ(wave.data, b + 44);
    EXPECT_EQ(FreeResource(LoadResource(nullptr, found)), 0);  // nothing to free; bytes stay
    EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
  }
}

// Each is as loud as the others, its peak at -1 dBFS, and sounds within 10 ms of its start: a
// recording that starts late makes its click, or an answer's praise, feel late.
TEST(ResourcesTest, EveryRecordingPeaksAtTheSameLevelAndStartsWithItsSound) {
  constexpr int MinusOneDbfs = 29205;  // 32767 at -1 dB, as sox's normalisation rounds it
  constexpr int Audible = 328;         // 1 % of full scale
  for (const Recording& r : AllRecordings()) {
    SCOPED_TRACE(r.name);
    HRSRC found = Find(r.name);
    ASSERT_NE(found, nullptr);
    WaveSamples wave;
    ASSERT_TRUE(
        ReadRiffWave(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found), wave));
    ASSERT_EQ(wave.bitsPerSample, 16);
    int peak = 0;
    std::size_t firstAudible = wave.size;
    for (std::size_t at = 0; at + 1 < wave.size; at += 2) {
      const int sample = static_cast<std::int16_t>(U16(wave.data + at));
      const int level = sample < 0 ? -sample : sample;
      if (level > peak) peak = level;
      if (level >= Audible && firstAudible == wave.size) firstAudible = at;
    }
    EXPECT_NEAR(peak, MinusOneDbfs, 1);
    EXPECT_LE(firstAudible / 2 * 1000.0 / r.rate, 10.0);
  }
}

TEST(ResourcesTest, NamesMatchExactlyAndOnlyInThisExecutable) {
  for (const char* name :
       {"NUM_112", "NUM_05", "num_5", "NUM_5 ", "GOOD_NIGHT", "GOOD_", "", "MAINICON", "PRAISE_"}) {
    EXPECT_EQ(Find(name), nullptr) << '"' << name << '"';
  }
  EXPECT_EQ(Find("NUM_5", L"wave"), nullptr);
  EXPECT_NE(Find("NUM_5"), nullptr);
  EXPECT_NE(Find("MAINICON", L"ICON"), nullptr);
  EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), L"NUM_5", L"WAVE"), Find("NUM_5"));
  EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(&U16), L"NUM_5", L"WAVE"), nullptr);
  // Numbered resources (small integers in place of names) are not looked through as text.
  EXPECT_EQ(FindResourceW(nullptr, reinterpret_cast<LPCWSTR>(std::uintptr_t{5}), L"WAVE"), nullptr);
}

}  // namespace
