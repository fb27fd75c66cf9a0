// Reading recordings in place: what is played of each shape of RIFF WAVE image, and what is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RiffWave.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Lowest byte first, the order RIFF uses: 22050 becomes 22 56 00 00 in hex.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Keeps only the low 16 bits. With 65535 channels of 16 bits the frame is 131070 bytes, and what
// gets written is 65534.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// Copies exactly four characters and no terminator, so a shorter id must be padded with a space,
// as "fmt " is.
void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}
void Append(Bytes& b, const Bytes& more) {
  for (unsigned char c : more) b.push_back(c);
}

// Describes one WAVE image for Build to write. The defaults give a well-formed image of 144 bytes,
// a 44-byte header and 100 bytes of samples, so a test case sets only the fields it is about.
struct Shape {
  std::uint32_t rate = 22050;
  unsigned formatTag = 1;
  unsigned channels = 1;
  unsigned bits = 16;
  // Any negative value means "work it out from channels and bits". Zero is a real value that gets
  // written, and the case with frames of 0 bytes depends on that.
  int blockAlign = -1;  // what the format says, when it lies
  bool withFormat = true;
  std::uint32_t samples = 100;        // bytes of sample data
  std::int64_t claimedDataSize = -1;  // what the data chunk says, when it lies
  Bytes between;                      // chunks between fmt and data
  Bytes after;                        // bytes after the data, counted in the RIFF size
  std::size_t cut = 0;                // bytes missing from the end of the image
};

// Writes the chunks in file order, then fills in the RIFF size once the length is known, and only
// then drops bytes from the end.
Bytes Build(const Shape& s) {
  Bytes b;
  PutId(b, "RIFF");
  Put32(b, 0);  // patched below
  PutId(b, "WAVE");
  if (s.withFormat) {
    PutId(b, "fmt ");
    Put32(b, 16);
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes. The byte rate below is computed from the same
    // number, so a false block align still agrees with its byte rate.
    const unsigned frame = s.blockAlign >= 0 ? static_cast<unsigned>(s.blockAlign) : s.channels * s.bits / 8;
    Put16(b, s.formatTag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    Put32(b, s.rate * frame);
    Put16(b, frame);
    Put16(b, s.bits);
  }
  Append(b, s.between);
  PutId(b, "data");
  // A claimed size changes only this field; the number of sample bytes that follow stays
  // s.samples.
  Put32(b, s.claimedDataSize >= 0 ? static_cast<std::uint32_t>(s.claimedDataSize) : s.samples);
  for (std::uint32_t i = 0; i < s.samples; ++i) b.push_back(static_cast<unsigned char>(i));
  Append(b, s.after);
  // Taken before the cut, so a shortened image still claims its full length. For the default shape
  // this is 144 - 8 = 136.
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
  b.resize(b.size() - s.cut);
  return b;
}

// Applies a change to a default Shape and returns it, so that a table row can be a single
// expression naming only what differs.
template <class Change>
Shape With(Change change) {
  Shape shape;
  change(shape);
  return shape;
}

Bytes ListChunk() {  // 22 bytes, as a tagging tool writes it
  Bytes b;
  PutId(b, "LIST");
  // The body is 4 bytes for INFO, 8 for the ISFT header and 2 for its text. With the LIST header's
  // own 8 bytes that makes 22, which moves the data from offset 44 to 66 when this chunk comes
  // first.
  Put32(b, 14);
  PutId(b, "INFO");
  PutId(b, "ISFT");
  Put32(b, 2);
  b.push_back('x');
  b.push_back(0);
  return b;
}

// Chunks before the data must be stepped over, and bytes after it must neither be played nor cause
// a refusal, even when they do not parse as a chunk.
TEST(RiffWaveTest, PlaysTheDataChunkOnlyWhateverSurroundsIt) {
  struct Case {
    std::string what;
    Shape shape;
    int rate;
    std::size_t dataOffset;
    int channels = 1, bits = 16;
  };
  // The size field reads 0x4000, so this header promises 16384 bytes that are not there.
  const Bytes garbage = {'L', 'I', 'S', 'T', 0x00, 0x40, 0x00, 0x00};  // a header whose body is missing
  const Case cases[] = {
      {"plain", Shape{}, 22050, 44},
      {"8 trailing bytes that form no chunk", With([&](Shape& s) { s.after = garbage; }), 22050, 44},
      {"8 trailing zero bytes", With([](Shape& s) { s.after = Bytes(8, 0); }), 22050, 44},
      {"a LIST chunk after the data", With([](Shape& s) { s.after = ListChunk(); }), 22050, 44},
      {"a LIST chunk before the data", With([](Shape& s) { s.between = ListChunk(); }), 22050, 66},
      {"32000 Hz", With([](Shape& s) { s.rate = 32000; }), 32000, 44},
      {"1 Hz, the slowest", With([](Shape& s) { s.rate = 1; }), 1, 44},
      {"384 kHz, the fastest", With([](Shape& s) { s.rate = 384000; }), 384000, 44},
      {"stereo", With([](Shape& s) { s.channels = 2; }), 22050, 44, 2},
      {"8 bits", With([](Shape& s) { s.bits = 8; }), 22050, 44, 1, 8},
      {"8-bit stereo", With([](Shape& s) { s.bits = 8, s.channels = 2; }), 22050, 44, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes image = Build(c.shape);
    WaveSamples wave;
    ASSERT_TRUE(ReadRiffWave(image.data(), image.size(), wave));
    EXPECT_EQ(wave.sampleRate, c.rate);
    EXPECT_EQ(wave.channels, c.channels);
    EXPECT_EQ(wave.bitsPerSample, c.bits);
    // The result points into the image itself rather than at a copy, so the image must outlive the
    // WaveSamples.
    EXPECT_EQ(wave.data, image.data() + c.dataOffset);
    // Every shape in the table keeps the default 100 bytes of samples, so trailing bytes counted
    // as sound would show up here.
    EXPECT_EQ(wave.size, 100u);
  }
}

TEST(RiffWaveTest, RefusesWhatIsMalformedOrNotPcm) {
  struct Case {
    std::string what;
    Bytes image;
  };
  // The starting point for the hand-damaged images. Its first 12 bytes are the RIFF header and the
  // next 24 the fmt chunk, so keeping 20 bytes stops right after the fmt header, and keeping 36
  // stops just before the data chunk.
  const Bytes plain = Build(Shape{});
  const Case cases[] = {
      {"empty", {}},
      {"truncated header", Bytes(plain.data(), plain.data() + 20)},
      {"not RIFF",
       [&] {
         Bytes b = plain;
         b[0] = 'X';
         return b;
       }()},
      {"not WAVE",
       [&] {
         Bytes b = plain;
         b[8] = 'X';
         return b;
       }()},
      {"data size past the end", Build(With([](Shape& s) { s.claimedDataSize = 5000; }))},
      {"image cut short", Build(With([](Shape& s) { s.cut = 10; }))},
      {"fmt missing", Build(With([](Shape& s) { s.withFormat = false; }))},
      {"not PCM", Build(With([](Shape& s) { s.formatTag = 3; }))},
      {"no data chunk", Bytes(plain.data(), plain.data() + 36)},
  };
  for (const Case& c : cases) {
    WaveSamples wave;
    EXPECT_FALSE(ReadRiffWave(c.image.data(), c.image.size(), wave)) << c.what;
  }
  WaveSamples wave;
  // A size without bytes must be refused before anything is read through the pointer.
  EXPECT_FALSE(ReadRiffWave(nullptr, 100, wave));
}

// These images are sound in their chunks and wrong only in the format. Together with the accepted
// cases above they pin the limits: 1 and 384000 Hz pass while 0 and 384001 do not, and the block
// align must equal channels * bits / 8.
TEST(RiffWaveTest, RefusesAFormatNoPlayerCanPlay) {
  struct Case {
    std::string what;
    Shape shape;
  };
  const Case cases[] = {
      {"0 Hz", With([](Shape& s) { s.rate = 0; })},
      {"384001 Hz", With([](Shape& s) { s.rate = 384001; })},
      {"2^31 Hz, negative as an int", With([](Shape& s) { s.rate = 0x80000000u; })},
      {"2^32 - 1 Hz", With([](Shape& s) { s.rate = 0xFFFFFFFFu; })},
      {"no channels", With([](Shape& s) { s.channels = 0; })},
      {"three channels", With([](Shape& s) { s.channels = 3; })},
      {"65535 channels", With([](Shape& s) { s.channels = 65535; })},
      {"12 bits", With([](Shape& s) { s.bits = 12; })},
      {"24 bits", With([](Shape& s) { s.bits = 24; })},
      {"mono 16-bit frames of 4 bytes", With([](Shape& s) { s.blockAlign = 4; })},
      {"mono 16-bit frames of 1 byte", With([](Shape& s) { s.blockAlign = 1; })},
      {"stereo 16-bit frames of 2 bytes", With([](Shape& s) { s.channels = 2, s.blockAlign = 2; })},
      {"stereo 8-bit frames of 1 byte", With([](Shape& s) { s.channels = 2, s.bits = 8, s.blockAlign = 1; })},
      {"frames of 0 bytes", With([](Shape& s) { s.blockAlign = 0; })},
  };
  for (const Case& c : cases) {
    const Bytes image = Build(c.shape);
    WaveSamples wave;
    EXPECT_FALSE(ReadRiffWave(image.data(), image.size(), wave)) << c.what;
  }
}

// Inputs that once got through, kept as files; the fuzzer's corpus starts from them too.
TEST(RiffWaveTest, RefusesTheDamagedHeadersOnFile) {
  for (const char* name : {"rate-2-to-the-31.wav", "fuzzed-negative-rate-data-first.wav"}) {
    std::ifstream file(std::string(TALLYO_FIXTURES_DIR "/riff/") + name, std::ios::binary);
    // Without this check a missing file would read as an empty image, which is refused as well,
    // and the test would pass without having tested anything.
    ASSERT_TRUE(file) << name;
    // With parentheses in place of the braces this line would declare a function instead of a
    // vector.
    const Bytes image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    WaveSamples wave;
    EXPECT_FALSE(ReadRiffWave(image.data(), image.size(), wave)) << name;
  }
}

TEST(RiffWaveTest, StaysInsideTheRiffSizeAndTheBytesAvailable) {
  Bytes image = Build(Shape{});
  // Claim a RIFF size that ends inside the data: the samples would run past the image's end.
  image[4] = 50;
  // The size field now reads 50, so the RIFF chunk ends at byte 58, while the data starts at 44
  // and claims to run to 144.
  image[5] = image[6] = image[7] = 0;
  WaveSamples wave;
  EXPECT_FALSE(ReadRiffWave(image.data(), image.size(), wave));
  const Bytes whole = Build(Shape{});
  // One byte fewer than the headers promise is enough for a refusal. The next line shows that the
  // same bytes pass at their full length.
  EXPECT_FALSE(ReadRiffWave(whole.data(), whole.size() - 1, wave));
  EXPECT_TRUE(ReadRiffWave(whole.data(), whole.size(), wave));
}

}  // namespace
