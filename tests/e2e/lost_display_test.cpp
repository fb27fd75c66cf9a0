// The display going away under a running program, as when the X server dies or the session
// ends: the program says so once and ends with code 1 at once, even with a sound playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

TEST(LostDisplay, SaysSoOnceAndExitsWithOneWithinASecond) {
  e2e::XServer server;
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}});
  app.wait_for_window();

  const board::Tile tile = board::tiles()[56];
  app.click(tile.centre_x(), tile.centre_y());
  const std::string opening = audio::recording("NUM_56").data.substr(0, 2048);
  ASSERT_TRUE(audio::wait_for_stream(
      file, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, Ms(10000)))
      << "NUM_56 never started playing";

  server.kill_server();
  const e2e::ExitStatus status = app.wait_exit(Ms(1000));
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  EXPECT_EQ(lines_mentioning(app.stderr_text(), "display"), 1) << "stderr:\n" << app.stderr_text();
}

}  // namespace
