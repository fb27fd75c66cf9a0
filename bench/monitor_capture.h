// What a sound server's sink played, recorded from its monitor by a thread of the bench, with
// when each sample was played on the bench's clock: its index over the rate, from an origin
// taken from the blocks that reached the bench soonest. What the recording path adds is a
// constant, the same for every client measured, and cancels in a difference between two of them.
#pragma once

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common.h"

namespace bench {

class MonitorCapture {
 public:
  static constexpr int kRate = 22050;  // the recordings' own rate: the recorded clip lines up with its file

  MonitorCapture(const std::string& server, const std::string& sink) {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
    // Small fragments, so that a block reaches the bench soon after the sink has played it.
    pa_buffer_attr attr{};
    attr.maxlength = std::numeric_limits<uint32_t>::max();
    attr.fragsize = static_cast<uint32_t>(kRate / 1000 * sizeof(int16_t));
    int error = 0;
    recorder_ = pa_simple_new(server.c_str(), "sound_server_bench", PA_STREAM_RECORD,
                              (sink + ".monitor").c_str(), "monitor", &spec, nullptr, &attr, &error);
    if (!recorder_) throw std::runtime_error(std::string("cannot record the monitor: ") + pa_strerror(error));
    thread_ = std::thread([this] { record(); });
  }
  ~MonitorCapture() {
    stop_ = true;
    thread_.join();
    pa_simple_free(recorder_);
  }
  MonitorCapture(const MonitorCapture&) = delete;
  MonitorCapture& operator=(const MonitorCapture&) = delete;

  size_t frames() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
  }
  // Samples [from, to), fewer if not yet recorded.
  std::vector<int16_t> samples(size_t from, size_t to) const {
    std::lock_guard lock(mutex_);
    to = std::min(to, samples_.size());
    return from < to ? std::vector<int16_t>(samples_.begin() + static_cast<long>(from),
                                            samples_.begin() + static_cast<long>(to))
                     : std::vector<int16_t>{};
  }
  // When sample `index` was played, on the bench's clock.
  Clock::time_point time_of(double index) const {
    std::lock_guard lock(mutex_);
    return origin_near(index) + seconds(index / kRate);
  }
  // The index played at `t`, near enough to start a search from.
  size_t index_at(Clock::time_point t) const {
    std::lock_guard lock(mutex_);
    if (blocks_.empty()) return 0;
    const double guess = std::chrono::duration<double>(t - blocks_.back().seen).count() * kRate +
                         static_cast<double>(blocks_.back().end);
    const double s = std::chrono::duration<double>(t - origin_near(guess)).count();
    return s <= 0 ? 0 : static_cast<size_t>(s * kRate + 0.5);
  }

 private:
  static Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  }

  // The sink's clock and ours drift apart by a few parts in a thousand, so each sample's time is
  // taken from the blocks recorded within a quarter of a second of it: the one that came soonest
  // after it was played fixes where sample 0 would be on our clock.
  Clock::time_point origin_near(double index) const {
    const double reach = kRate / 4.0;
    Clock::time_point best = Clock::time_point::max();
    auto it = std::lower_bound(blocks_.begin(), blocks_.end(), index - reach,
                               [](const Block& b, double i) { return static_cast<double>(b.end) < i; });
    for (; it != blocks_.end() && static_cast<double>(it->end) <= index + reach; ++it)
      best = std::min(best, it->seen - seconds(static_cast<double>(it->end) / kRate));
    if (best == Clock::time_point::max())  // none so near: the nearest one
      for (const Block& b : blocks_)
        best = std::min(best, b.seen - seconds(static_cast<double>(b.end) / kRate));
    return best;
  }

  void record() {
    std::vector<int16_t> block(kRate / 1000);
    while (!stop_) {
      int error = 0;
      if (pa_simple_read(recorder_, block.data(), block.size() * sizeof(int16_t), &error) < 0) break;
      const auto now = Clock::now();
      std::lock_guard lock(mutex_);
      samples_.insert(samples_.end(), block.begin(), block.end());
      blocks_.push_back({samples_.size(), now});
    }
  }

  pa_simple* recorder_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
  struct Block {
    size_t end;  // samples recorded once it came
    Clock::time_point seen;
  };
  std::vector<Block> blocks_;
};

}  // namespace bench
