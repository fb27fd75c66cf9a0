// After a quiet spell the program lets go of the sound device, so an idle program sleeps; the
// next click opens it again and still speaks. (The disk driver starts its file afresh when
// the device opens again.) However many sounds came before, one timer watches the spell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"
#include "threads.h"

namespace {

using e2e::Ms;
using e2e::thread_named;

// Whether SDL's audio thread is among the program's threads.
bool audio_thread_running(pid_t pid) { return thread_named(pid, "SDLAudio").has_value(); }

// How often a thread has gone to sleep of its own accord: once for each time it was woken.
long voluntary_switches(const std::filesystem::path& task) {
  std::ifstream status(task / "status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  return -1;
}

// The spell shortened to a few seconds through the program's setting for it.
constexpr const char* kQuietSpellMs = "2000";

TEST(QuietSpell, TheDeviceIsLetGoAndTheNextClickStillSpeaks) {
  if (e2e::under_wine())
    GTEST_SKIP() << "letting go of the device is the SDL backend's; winmm manages its own";
  e2e::XServer server;
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"},
                        {"SDL_DISKAUDIOFILE", file.string()},
                        {"TALLYO_QUIET_SPELL_MS", kQuietSpellMs}});
  app.wait_for_window();

  // The greeting, then the quiet spell; allow for a slow machine.
  EXPECT_TRUE(e2e::wait_until([&] { return !audio_thread_running(app.pid()); }, Ms(30000), Ms(100)))
      << "the device was still held half a minute after the greeting";

  const board::Tile tile = board::tiles()[56];
  app.click(tile.centre_x(), tile.centre_y());
  const audio::Wave expected = audio::recording("NUM_56");
  auto started = audio::wait_for_stream(
      file, [&](const audio::Stream& s) { return s.find(expected.data.substr(0, 2048)).has_value(); },
      Ms(10000));
  ASSERT_TRUE(started.has_value()) << "NUM_56 did not reach the device after the quiet spell";
  EXPECT_TRUE(audio_thread_running(app.pid())) << "the device is not held while NUM_56 plays";
  auto whole = audio::wait_for_stream(
      file, [&](const audio::Stream& s) { return s.find(expected.data).has_value(); }, Ms(10000));
  EXPECT_TRUE(whole.has_value()) << "NUM_56 did not reach the device whole";

  // Let go again after this sound's own quiet spell.
  EXPECT_TRUE(e2e::wait_until([&] { return !audio_thread_running(app.pid()); }, Ms(30000), Ms(100)));

  app.request_close();
  EXPECT_TRUE(app.wait_exit(Ms(10000)).exited_with(0));
}

// Sounds that cut each other short each move the end of the spell on; the timer watching it must
// not wake once for every one of them when they are over.
TEST(QuietSpell, ManySoundsWakeTheTimerOnlyForTheLastOnesSpell) {
  if (e2e::under_wine()) GTEST_SKIP() << "the quiet spell is the SDL backend's";
  e2e::XServer server;
  e2e::TempDir tmp;
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"},
                        {"SDL_DISKAUDIOFILE", (tmp.path() / "device.raw").string()},
                        {"TALLYO_QUIET_SPELL_MS", kQuietSpellMs}});
  app.wait_for_window();

  constexpr int kSounds = 30;
  const std::vector<board::Tile> tiles = board::tiles();
  for (int i = 0; i < kSounds; ++i) {
    const board::Tile& tile = tiles[(i * 7) % 100];
    app.click(tile.centre_x(), tile.centre_y());
    ASSERT_TRUE(app.ping());
  }
  const auto timer = thread_named(app.pid(), "SDLTimer");
  ASSERT_TRUE(timer.has_value()) << "no timer thread while the spell runs";
  const long before = voluntary_switches(*timer);

  EXPECT_TRUE(e2e::wait_until([&] { return !audio_thread_running(app.pid()); }, Ms(30000), Ms(100)))
      << "the device was still held half a minute after the last sound";
  const long wakes = voluntary_switches(*timer) - before;
  EXPECT_LE(wakes, 3) << "the timer woke " << wakes << " times after " << kSounds << " sounds";

  app.request_close();
  EXPECT_TRUE(app.wait_exit(Ms(10000)).exited_with(0));
}

}  // namespace
