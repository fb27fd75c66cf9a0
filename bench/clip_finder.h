// Finding a recording in what a sink played: where its first sample came out, and whether the
// sink ran dry while it played (an underrun inserts silence, so the recording's later part comes
// out later than its start says it should).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace bench {

struct FoundClip {
  double start = 0;  // index in the played samples of the recording's first sample
  double gap = 0;    // samples of silence inserted inside it (0 when it played whole)
};

class ClipFinder {
 public:
  static constexpr int kLoud = 64;  // a sample this far from zero is sound, not the resampler's dither

  explicit ClipFinder(std::vector<int16_t> clip) : clip_(std::move(clip)) {
    for (size_t i = 0; i < clip_.size() && !first_sound_; ++i)
      if (std::abs(clip_[i]) > kLoud) first_sound_ = i;
    const size_t n = clip_.size();
    head_ = loudest_window(0, n * 3 / 10);
    tail_ = loudest_window(n * 6 / 10, n);
  }

  size_t size() const { return clip_.size(); }

  // `played`: samples from the sink, beginning where the clip cannot yet have started.
  std::optional<FoundClip> find(const std::vector<int16_t>& played) const {
    if (!first_sound_) return std::nullopt;
    std::optional<size_t> heard;
    for (size_t i = 0; i < played.size() && !heard; ++i)
      if (std::abs(played[i]) > kLoud) heard = i;
    if (!heard || *heard < *first_sound_) return std::nullopt;
    const long rough = static_cast<long>(*heard - *first_sound_);
    const auto head = best_lag(played, head_, rough - kSearch, rough + kSearch);
    if (!head) return std::nullopt;
    // An underrun only ever delays the rest: search the tail from the start found onwards.
    const auto tail = best_lag(played, tail_, *head - 2, *head + kGapSearch);
    if (!tail) return std::nullopt;
    return FoundClip{static_cast<double>(*head), static_cast<double>(std::max(0L, *tail - *head))};
  }

 private:
  static constexpr size_t kWindow = 2048;
  static constexpr long kSearch = 600;      // samples either side of the rough start
  static constexpr long kGapSearch = 4000;  // samples of silence a tail may be found behind

  // The offset of the loudest window of the clip in [from, to): the part that lines up surest.
  size_t loudest_window(size_t from, size_t to) const {
    size_t best = from;
    double most = -1;
    for (size_t at = from; at + kWindow <= std::min(to + kWindow, clip_.size()); at += kWindow / 8) {
      double energy = 0;
      for (size_t i = 0; i < kWindow; ++i) energy += double(clip_[at + i]) * clip_[at + i];
      if (energy > most) {
        most = energy;
        best = at;
      }
    }
    return best;
  }

  // The lag in [low, high] at which the clip's window at `offset` best matches the played
  // samples (normalised correlation), as the index where the clip's sample 0 falls.
  std::optional<long> best_lag(const std::vector<int16_t>& played, size_t offset, long low, long high) const {
    std::optional<long> best;
    double top = 0;
    for (long lag = std::max(0L, low); lag <= high; ++lag) {
      const long at = lag + static_cast<long>(offset);
      if (at < 0 || static_cast<size_t>(at) + kWindow > played.size()) break;
      double dot = 0, energy = 0;
      for (size_t i = 0; i < kWindow; ++i) {
        const double p = played[static_cast<size_t>(at) + i];
        dot += p * clip_[offset + i];
        energy += p * p;
      }
      const double score = energy > 0 ? dot / std::sqrt(energy) : 0;
      if (score > top) {
        top = score;
        best = lag;
      }
    }
    return best;
  }

  std::vector<int16_t> clip_;
  std::optional<size_t> first_sound_;
  size_t head_ = 0, tail_ = 0;
};

}  // namespace bench
