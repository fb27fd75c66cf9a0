// A click while a recording plays cuts it off, under Wine, heard in real time: the start of the
// first recording, then all of the second, and the rest of the first never. The twin is heard
// through a private PulseAudio server, where the samples arrive converted, so they are matched
// by correlation; a short silence may stand between the two where the device's buffer was
// dropped. The 32-bit release is heard through a paced device of our own (paced_capture.h):
// libpulse cannot map the server's memory in the emulated 32-bit address space.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "paced_capture.h"
#include "pulse_capture.h"
#include "similarity.h"
#include "target.h"

namespace {

using audio::Samples;
using e2e::Ms;

constexpr size_t kKeyLength = 512;  // samples: enough to tell one recording's opening from another's
constexpr double kSameSound = 0.98;

Samples recording(const std::string& name) { return audio::samples_of(audio::recording(name).data); }

// Whichever real-time route the program under test can reach.
class RealTimeCapture {
 public:
  explicit RealTimeCapture(const std::filesystem::path& dir) {
    if (e2e::runs_as_32_bit_windows(e2e::program_path())) {
      paced_.emplace(dir, TALLYO_PACED_SINK);
    } else {
      pulse_.emplace(dir);
    }
  }
  e2e::EnvChanges env() const { return paced_ ? paced_->env() : pulse_->env(); }
  audio::Stream stream() const { return paced_ ? paced_->stream() : pulse_->stream(); }
  std::string errors() const { return pulse_ ? "parec: " + pulse_->recorder_errors() : ""; }

 private:
  std::optional<audio::PacedCapture> paced_;
  std::optional<audio::PulseCapture> pulse_;
};

class WineCutOff : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::under_wine()) GTEST_SKIP() << "the real-time captures are for the Windows build under Wine";
    capture_ = std::make_unique<RealTimeCapture>(tmp_.path());
    e2e::EnvChanges env = capture_->env();
    env["TZ"] = audio::tz_for_local_hour(9);
    app_ = std::make_unique<e2e::App>(server_, env);
    app_->wait_for_window();
  }

  Samples now() const { return audio::samples_of(capture_->stream().bytes()); }

  // Waits until `w` has been heard whole at or after sample `from`; the offset it starts at.
  std::optional<size_t> wait_whole(const Samples& w, size_t from) {
    size_t lead = 0;
    const Samples key = audio::opening(w, kKeyLength, &lead);
    std::optional<size_t> at;
    e2e::wait_until(
        [&] {
          const Samples s = now();
          auto k = audio::find_similar(s, key, from + lead, kSameSound);
          if (!k || *k < lead || *k - lead + w.size() > s.size()) return false;
          at = *k - lead;
          return audio::correlation(s, *at, w, 0, w.size()) >= kSameSound;
        },
        Ms(15000), Ms(50));
    return at;
  }

  // Waits until the opening of `w` has been heard at or after sample `from`; where it starts.
  std::optional<size_t> wait_opening(const Samples& w, size_t from) {
    size_t lead = 0;
    const Samples key = audio::opening(w, kKeyLength, &lead);
    std::optional<size_t> at;
    e2e::wait_until(
        [&] {
          auto k = audio::find_similar(now(), key, from + lead, kSameSound);
          if (k && *k >= lead) at = *k - lead;
          return at.has_value();
        },
        Ms(10000), Ms(20));
    return at;
  }

  void click(int tile) {
    const board::Tile t = board::tiles()[tile];
    app_->click(t.centre_x(), t.centre_y());
  }

  e2e::TempDir tmp_;
  e2e::XServer server_;
  std::unique_ptr<RealTimeCapture> capture_;
  std::unique_ptr<e2e::App> app_;
};

TEST_F(WineCutOff, ANewClickCutsOffTheRecordingPlaying) {
  const Samples greeting = recording("GOOD_MORN"), first = recording("NUM_56"), second = recording("NUM_3");
  auto greeted = wait_whole(greeting, 0);
  ASSERT_TRUE(greeted) << "no morning greeting heard; " << capture_->errors();
  const size_t after_greeting = *greeted + greeting.size();

  click(56);
  auto first_at = wait_opening(first, after_greeting);
  ASSERT_TRUE(first_at) << "NUM_56 never started";
  click(3);
  auto second_at = wait_whole(second, *first_at);
  ASSERT_TRUE(second_at) << "NUM_3 was not heard whole after NUM_56 started";

  app_->request_close();
  EXPECT_TRUE(app_->wait_exit(Ms(10000)).exited_with(0));
  const Samples s = now();
  const size_t second_end = *second_at + second.size();
  auto silent = [&](size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, s.size()); ++i)
      if (s[i] != 0) return false;
    return true;
  };

  EXPECT_TRUE(silent(after_greeting, *first_at)) << "sound between the greeting and NUM_56";
  // What was heard of NUM_56: everything up to the silence (if any) before NUM_3.
  size_t kept = *second_at - *first_at;
  while (kept > 0 && s[*first_at + kept - 1] == 0) --kept;
  EXPECT_GE(kept, kKeyLength);
  EXPECT_LT(kept + kKeyLength, first.size())
      << "NUM_56 played to its end: the second click did not cut it off";
  EXPECT_GE(audio::correlation(s, *first_at, first, 0, kept), kSameSound)
      << "what came before NUM_3 is not NUM_56";
  EXPECT_TRUE(silent(second_end, s.size())) << "sound after NUM_3 (NUM_56 resumed?)";
  RecordProperty("silence_between_ms",
                 std::to_string((*second_at - *first_at - kept) * 1000 / audio::kDeviceRate));
}

}  // namespace
