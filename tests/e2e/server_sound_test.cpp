// Sound straight to the desktop's sound server: with no SDL driver named, the program plays
// through a private PulseAudio whose null sink runs at the recordings' own format, so what its
// monitor records is each recording bit for bit. A click cuts the recording in progress short and
// nothing of it plays after the new one; after the quiet spell the connection is let go, and the
// next click connects again. A server that goes away takes nothing of the program with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "pulse_capture.h"
#include "target.h"
#include "threads.h"

namespace {

using audio::Stream;
using board::all_tiles;
using board::Tile;
using e2e::Ms;

// Whether the program holds a connection to the server: libpulse's threaded main loop runs.
bool connected(pid_t pid) { return e2e::thread_named(pid, "threaded-ml").has_value(); }

class ServerSound : public testing::Test {
 protected:
  void SetUp() override {
    if (e2e::under_wine()) GTEST_SKIP() << "the Windows program plays through winmm";
    capture_ = std::make_unique<audio::PulseCapture>(tmp_.path());
    e2e::EnvChanges env = capture_->env();
    env["SDL_AUDIODRIVER"] = std::nullopt;  // as on a desktop: the program chooses
    env["TZ"] = audio::tz_for_local_hour(9);
    env["TALLYO_QUIET_SPELL_MS"] = "2000";
    app_ = std::make_unique<e2e::App>(server_, env);
    app_->wait_for_window();
  }

  // Waits until `data` has been played whole at or after `from`; the offset just past it.
  std::optional<size_t> heard(const std::string& data, size_t from) {
    std::optional<size_t> end;
    e2e::wait_until(
        [&] {
          const Stream s = capture_->stream();
          if (auto at = s.find(data, from)) end = *at + data.size();
          return end.has_value();
        },
        Ms(10000));
    return end;
  }

  void click(int tile) {
    const Tile& t = all_tiles()[tile];
    app_->click(t.centre_x(), t.centre_y());
  }

  e2e::TempDir tmp_;
  e2e::XServer server_;
  std::unique_ptr<audio::PulseCapture> capture_;
  std::unique_ptr<e2e::App> app_;
};

TEST_F(ServerSound, TheGreetingAndAClickArePlayedBitForBit) {
  const auto greeted = heard(audio::recording("GOOD_MORN").data, 0);
  ASSERT_TRUE(greeted) << "no morning greeting from the server\n" << app_->stderr_text();
  EXPECT_TRUE(connected(app_->pid()));
  click(56);
  EXPECT_TRUE(heard(audio::recording("NUM_56").data, *greeted)) << app_->stderr_text();
}

TEST_F(ServerSound, AClickCutsTheRecordingInProgressAndNothingOfItFollows) {
  const auto greeted = heard(audio::recording("GOOD_MORN").data, 0);
  ASSERT_TRUE(greeted);
  const std::string first = audio::recording("NUM_84").data, second = audio::recording("NUM_7").data;
  click(84);
  // The first recording has begun to play: its opening is in the monitor.
  std::optional<size_t> began;
  ASSERT_TRUE(e2e::wait_until(
      [&] { return (began = capture_->stream().find(first.substr(0, 4410), *greeted)).has_value(); },
      Ms(5000)));
  click(7);
  const auto ended = heard(second, *began);
  ASSERT_TRUE(ended) << "the second recording was not played whole";
  const Stream s = capture_->stream();
  const size_t second_at = *ended - second.size();
  // Before the second recording, only an opening of the first, cut short, then perhaps a
  // moment of silence while the server took the new one in...
  ASSERT_GT(second_at, *began);
  const size_t opening = s.last_sound(*began, second_at).value_or(*began) + audio::kFrameBytes - *began;
  EXPECT_LT(opening, first.size()) << "the first recording was not cut short";
  EXPECT_EQ(s.bytes().substr(*began, opening), first.substr(0, opening));
  // ...and after it silence, not the rest of the first.
  ASSERT_TRUE(
      e2e::wait_until([&] { return capture_->stream().size() >= *ended + audio::bytes_for(0.5); }, Ms(5000)));
  EXPECT_TRUE(capture_->stream().silent(*ended, *ended + audio::bytes_for(0.5)));
}

TEST_F(ServerSound, TheConnectionIsLetGoAfterTheQuietSpellAndTheNextClickConnectsAgain) {
  const auto greeted = heard(audio::recording("GOOD_MORN").data, 0);
  ASSERT_TRUE(greeted);
  EXPECT_TRUE(e2e::wait_until([&] { return !connected(app_->pid()); }, Ms(30000), Ms(100)))
      << "the connection was still held long after the quiet spell";
  click(56);
  EXPECT_TRUE(heard(audio::recording("NUM_56").data, *greeted)) << app_->stderr_text();
  EXPECT_TRUE(connected(app_->pid()));
}

TEST_F(ServerSound, AServerThatGoesAwayLeavesTheProgramRunning) {
  ASSERT_TRUE(heard(audio::recording("GOOD_MORN").data, 0));
  capture_->kill_server();
  click(56);
  click(57);
  EXPECT_TRUE(app_->ping()) << "the program stopped answering once its sound server had gone";
  app_->request_close();
  const e2e::ExitStatus st = app_->wait_exit(Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\n" << app_->stderr_text();
}

}  // namespace
