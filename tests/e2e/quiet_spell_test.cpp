// After a quiet spell the program lets go of the sound device, so an idle program sleeps; the
// next click opens it again and still speaks. (The disk driver starts its file afresh when
// the device opens again.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

using e2e::Ms;

// Whether SDL's audio thread is among the program's threads.
bool audio_thread_running(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("SDLAudio", 0) == 0) return true;
  }
  return false;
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

}  // namespace
