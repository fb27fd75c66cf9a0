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

// The program on its own X server with a sound playing, heard on the disk driver's file.
class LostDisplay : public testing::Test {
 protected:
  void SetUp() override {
    app_.wait_for_window();
    const board::Tile tile = board::tiles()[56];
    app_.click(tile.centre_x(), tile.centre_y());
    const std::string opening = audio::recording("NUM_56").data.substr(0, 2048);
    ASSERT_TRUE(audio::wait_for_stream(
        file_, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, Ms(10000)))
        << "NUM_56 never started playing";
  }

  e2e::XServer server_;
  e2e::TempDir tmp_;
  const std::filesystem::path file_ = tmp_.path() / "device.raw";
  e2e::App app_{server_, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file_.string()}}};
};

TEST_F(LostDisplay, SaysSoOnceAndExitsWithOneWithinASecond) {
  server_.kill_server();
  const e2e::ExitStatus status = app_.wait_exit(Ms(1000));
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << app_.stderr_text();
  EXPECT_EQ(lines_mentioning(app_.stderr_text(), "display"), 1) << "stderr:\n" << app_.stderr_text();
}

// Full screen (the window manager's), then the X server gone: the same one line and exit 1.
TEST(LostDisplayFullScreen, SaysSoOnceAndExitsWithOneWithinASecond) {
  e2e::XServer server;
  e2e::App app(server, {{"SDL_AUDIODRIVER", "dummy"}}, {"--fullscreen"});
  app.wait_for_window();
  ASSERT_TRUE(e2e::wait_until(
      [&] {
        return app.geometry().width == server.screen_width() &&
               app.geometry().height == server.screen_height();
      },
      Ms(10000)))
      << "not full screen";
  server.kill_server();
  const e2e::ExitStatus status = app.wait_exit(Ms(1000));
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  EXPECT_EQ(lines_mentioning(app.stderr_text(), "display"), 1) << "stderr:\n" << app.stderr_text();
}

// As xdotool windowclose does: the window is destroyed under the program, whose display stays.
TEST_F(LostDisplay, AWindowDestroyedByAnotherProgramIsSaidOnceAndExitsWithOne) {
  app_.destroy_window_as_another_client();
  const e2e::ExitStatus status = app_.wait_exit(Ms(3000));
  const std::string err = app_.stderr_text();
  EXPECT_TRUE(status.exited_with(1)) << status.describe() << "\nstderr:\n" << err;
  EXPECT_EQ(own_lines(err), 1) << "stderr:\n" << err;
  EXPECT_EQ(lines_mentioning(err, "window"), 1) << "stderr:\n" << err;
  EXPECT_EQ(lines_mentioning(err, "x error"), 0) << "stderr:\n" << err;
}

}  // namespace
