// The display or the window going away under a running program, as when the X server dies, the
// session ends or another program destroys the window: the program says so once and ends with
// code 1 at once, even with a sound playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "audio.h"
#include "board.h"
#include "harness.h"

namespace {

using e2e::Ms;

int lines_mentioning(const std::string& text, const std::string& word) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (line.find(word) != std::string::npos) ++count;
  }
  return count;
}

// The lines the program wrote, leaving out the two with which SDL's disk audio driver says it
// is in use.
int own_lines(const std::string& text) {
  std::istringstream in(text);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += !line.empty() && line.rfind("CRITICAL: ", 0) != 0;
  return count;
}

// Clicks a tile and waits until its recording is heard on the disk driver's file.
void StartASound(e2e::App& app, const std::filesystem::path& file) {
  const board::Tile tile = board::tiles()[56];
  app.click(tile.centre_x(), tile.centre_y());
  const std::string opening = audio::recording("NUM_56").data.substr(0, 2048);
  ASSERT_TRUE(audio::wait_for_stream(
      file, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, Ms(10000)))
      << "NUM_56 never started playing";
}

TEST(LostDisplay, SaysSoOnceAndExitsWithOneWithinASecond) {
  e2e::XServer server;
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}});
  app.wait_for_window();
  StartASound(app, file);
  if (HasFatalFailure()) return;

  server.kill_server();
  const e2e::ExitStatus status = app.wait_exit(Ms(1000));
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  EXPECT_EQ(lines_mentioning(app.stderr_text(), "display"), 1) << "stderr:\n" << app.stderr_text();
}

// As xdotool windowclose does: the window is destroyed under the program, whose display stays.
TEST(LostDisplay, AWindowDestroyedByAnotherProgramIsSaidOnceAndExitsWithOne) {
  e2e::XServer server;
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}});
  app.wait_for_window();
  StartASound(app, file);
  if (HasFatalFailure()) return;

  app.destroy_window_as_another_client();
  const e2e::ExitStatus status = app.wait_exit(Ms(3000));
  const std::string err = app.stderr_text();
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << err;
  EXPECT_EQ(own_lines(err), 1) << "stderr:\n" << err;
  EXPECT_EQ(lines_mentioning(err, "window"), 1) << "stderr:\n" << err;
  EXPECT_EQ(lines_mentioning(err, "x error"), 0) << "stderr:\n" << err;
}

}  // namespace
