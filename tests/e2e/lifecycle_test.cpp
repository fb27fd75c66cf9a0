// Starting and stopping: a person closing the window, a signal, and a start with no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

class Closing : public testing::TestWithParam<bool> {};

TEST_P(Closing, DeleteWindowEndsTheProgramWithCodeZero) {
  e2e::XServer server({.window_manager = GetParam()});
  e2e::App app(server);
  app.wait_for_window();
  app.request_close();
  e2e::ExitStatus st = app.wait_exit(e2e::Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app.stderr_text();
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, Closing, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

// The session ending or `kill` (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP) ask the
// program to end as closing the window does, whatever it is doing.
TEST(Terminated, EachEndingSignalEndsTheProgramWithCodeZero) {
  if (e2e::under_wine()) GTEST_SKIP() << "a signal reaches Wine, not the Windows program";
  enum class Doing { Nothing, FullScreen, Playing };
  for (const auto& [doing, what] : {std::pair{Doing::Nothing, "shown"}, {Doing::FullScreen, "full screen"},
                                    {Doing::Playing, "a sound playing"}}) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
      SCOPED_TRACE(std::string(name) + ", " + what);
      e2e::XServer server;
      e2e::TempDir tmp;
      const std::filesystem::path device = tmp.path() / "device.raw";
      e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}},
                   doing == Doing::FullScreen ? std::vector<std::string>{"--fullscreen"} : std::vector<std::string>{});
      app.wait_for_window();
      if (doing == Doing::FullScreen) {
        ASSERT_TRUE(e2e::wait_until([&] { return app.geometry().width == server.screen_width(); }, e2e::Ms(10000)));
      } else if (doing == Doing::Playing) {
        const board::Tile tile = board::tiles()[56];
        app.click(tile.centre_x(), tile.centre_y());
        const std::string opening = audio::recording("NUM_56").data.substr(0, 2048);
        ASSERT_TRUE(audio::wait_for_stream(
            device, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, e2e::Ms(10000)));
      }
      ASSERT_EQ(kill(app.pid(), signal), 0);
      e2e::ExitStatus st = app.wait_exit(e2e::Ms(10000));
      EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app.stderr_text();
    }
  }
}

TEST(NoDisplay, SaysSoOnStderrAndExitsWithOne) {
  if (e2e::under_wine())
    GTEST_SKIP() << "a missing display is the Linux backend's case; Wine reports it itself";
  e2e::RunResult r = e2e::run_program(
      e2e::program_path(), {},
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_TRUE(r.status.exited_with(1)) << r.status.describe() << "\nstderr:\n" << r.err;
  std::string err = r.err;
  std::transform(err.begin(), err.end(), err.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_NE(err.find("display"), std::string::npos) << "stderr does not mention the display:\n" << r.err;
}

}  // namespace
