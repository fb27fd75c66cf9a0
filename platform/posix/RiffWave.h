// Reads the header of a RIFF WAVE image in place: where its PCM samples are and how to play them.
#pragma once

#include <cstddef>

struct WaveSamples {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;                // 8 (unsigned) or 16 (signed little-endian)
  const unsigned char* data = nullptr;  // points into the image
  std::size_t size = 0;                 // bytes, whole sample frames only
};

// Walks the chunks inside both the RIFF size and the available bytes. Unknown chunks and trailing
// bytes that form no chunk are skipped; false for anything else malformed or not plain PCM.
bool ReadRiffWave(const void* image, std::size_t available, WaveSamples& out);
