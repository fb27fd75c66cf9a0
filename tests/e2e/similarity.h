// Finding a recording in a stream that carries it converted rather than bit for bit (through
// PulseAudio): by normalised cross-correlation of the samples, 1.0 for the same waveform at
// any loudness, near 0 for an unrelated one.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio.h"

namespace audio {

using Samples = std::vector<float>;

inline Samples samples_of(const std::string& s16le) {
  Samples out(s16le.size() / kFrameBytes);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<unsigned char>(s16le[2 * i]) |
                                  static_cast<unsigned char>(s16le[2 * i + 1]) << 8);
  return out;
}

// Correlation of a[at, at + n) with b[from, from + n); 0 where either is silent.
inline double correlation(const Samples& a, size_t at, const Samples& b, size_t from, size_t n) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(a[at + i]) * b[from + i];
    aa += double(a[at + i]) * a[at + i];
    bb += double(b[from + i]) * b[from + i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The first sample offset at or after `from` where `key` fits the stream at least as well as
// `threshold`, taking the best fit of the neighbourhood (a shifted copy also fits a little).
inline std::optional<size_t> find_similar(const Samples& s, const Samples& key, size_t from,
                                          double threshold = 0.98) {
  if (key.empty() || s.size() < key.size()) return std::nullopt;
  for (size_t at = from; at + key.size() <= s.size(); ++at) {
    if (s[at] == 0 && key[0] != 0) continue;  // silence does not start a sound
    if (correlation(s, at, key, 0, key.size()) < threshold) continue;
    size_t best = at;
    for (size_t near = at + 1; near < at + 8 && near + key.size() <= s.size(); ++near)
      if (correlation(s, near, key, 0, key.size()) > correlation(s, best, key, 0, key.size())) best = near;
    return best;
  }
  return std::nullopt;
}

// The opening of a recording from its first sound on, long enough to tell it from the others;
// `lead` says how many silent samples came before it.
inline Samples opening(const Samples& w, size_t length, size_t* lead) {
  size_t first = 0;
  while (first < w.size() && w[first] == 0) ++first;
  if (lead) *lead = first;
  return Samples(w.begin() + first, w.begin() + std::min(w.size(), first + length));
}

}  // namespace audio
