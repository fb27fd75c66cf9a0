// Starting and stopping: a person closing the window, a signal, and a start with no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>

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

// The session ending or `kill` asks the program to end as closing the window does.
TEST(Terminated, SigtermEndsTheProgramWithCodeZero) {
  if (e2e::under_wine()) GTEST_SKIP() << "a signal reaches Wine, not the Windows program";
  e2e::XServer server;
  e2e::App app(server);
  app.wait_for_window();
  ASSERT_EQ(kill(app.pid(), SIGTERM), 0);
  e2e::ExitStatus st = app.wait_exit(e2e::Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app.stderr_text();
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
