// Any bytes into the RIFF reader: it stays inside them and hands on only what a player can play.
#include <cstddef>
#include <cstdint>

#include "Require.h"
#include "RiffWave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  WaveSamples wave;
  if (!ReadRiffWave(bytes, size, wave)) return 0;
  Require(wave.sampleRate >= 1 && wave.sampleRate <= 384000, "a rate a player can play");
  Require(wave.channels == 1 || wave.channels == 2, "mono or stereo");
  Require(wave.bitsPerSample == 8 || wave.bitsPerSample == 16, "8 or 16 bits");
  Require(wave.data >= bytes && wave.size <= size &&
              wave.data - bytes <= static_cast<std::ptrdiff_t>(size - wave.size),
          "the samples lie inside the image");
  Require(wave.size % (wave.channels * wave.bitsPerSample / 8) == 0, "whole frames only");
  if (wave.size > 0) {
    // Touch both ends, so that AddressSanitizer sees any sample outside the input.
    volatile std::uint8_t ends = wave.data[0] ^ wave.data[wave.size - 1];
    (void)ends;
  }
  return 0;
}
