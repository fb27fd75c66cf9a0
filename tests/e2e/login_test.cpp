// A classroom's login: the session starts the board at the same moment as its window manager,
// which may lose the window's first map request, or frame it and show it only later. Every start
// gives the board, answering, idle, closing with 0; no X error short of the display's loss ends
// it, and a signal ends it cleanly even while it waits for the window manager.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "stand_in_window_manager.h"

namespace {

using e2e::Ms;
using Habit = e2e::StandInWindowManager::Habit;

// The CPU time the process has used, in clock ticks (/proc/PID/stat: utime and stime).
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));  // the name may hold blanks
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The program with its sound on SDL's disk driver, so that what it plays can be compared.
struct HeardApp {
  explicit HeardApp(e2e::XServer& server, std::vector<std::string> args = {})
      : app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}}, std::move(args)) {}

  // A click on 56 says NUM_56 at the device, whole.
  bool answers_a_click() {
    const board::Tile& tile = board::all_tiles()[56];
    app.click(tile.centre_x(), tile.centre_y());
    const std::string wanted = audio::recording("NUM_56").data;
    return audio::wait_for_stream(
               device, [&](const audio::Stream& s) { return s.find(wanted).has_value(); }, Ms(10000))
        .has_value();
  }

  e2e::TempDir tmp;
  const std::filesystem::path device = tmp.path() / "device.raw";
  e2e::App app;
};

std::string opening_picture_mismatch(const e2e::App& app) {
  const e2e::Image image = app.capture();
  for (const board::Tile& t : board::all_tiles()) {
    if (image.at(t.centre_x(), t.centre_y()) != board::start_colour(t))
      return "tile " + std::to_string(t.index) + " is not as in the opening picture";
  }
  return "";
}

// Ten starts beside a real window manager, 0 to 150 ms after it.
class BesideTheWindowManager : public testing::TestWithParam<std::string> {};

TEST_P(BesideTheWindowManager, EveryStartShowsTheBoardAnswersIdlesAndClosesWithZero) {
  constexpr int kStarts = 10;
  for (int start = 0; start < kStarts; ++start) {
    const int apart = start * 150 / (kStarts - 1);
    SCOPED_TRACE("started " + std::to_string(apart) + " ms after " + GetParam());
    e2e::XServer server({.window_manager_name = GetParam(), .wait_for_window_manager = false});
    std::this_thread::sleep_for(Ms(apart));
    HeardApp heard(server);
    e2e::App& app = heard.app;
    ASSERT_NO_THROW(app.wait_for_window(Ms(15000)));
    EXPECT_EQ(opening_picture_mismatch(app), "");
    EXPECT_TRUE(heard.answers_a_click()) << "NUM_56 was not heard\nstderr:\n" << app.stderr_text();
    std::this_thread::sleep_for(Ms(1500));  // the sound has ended
    const long before = cpu_ticks(app.pid());
    std::this_thread::sleep_for(Ms(1000));
    EXPECT_LE(cpu_ticks(app.pid()) - before, 10) << "more than a tenth of a core while idle";
    app.request_close();
    const e2e::ExitStatus status = app.wait_exit(Ms(10000));
    ASSERT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  }
}

INSTANTIATE_TEST_SUITE_P(Login, BesideTheWindowManager, testing::Values("openbox", "fluxbox"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(LostMapRequest, IsAskedAgainAndTheBoardComes) {
  e2e::XServer server({.window_manager = false});
  e2e::StandInWindowManager manager(server.name(), Habit::LosesTheFirstRequest);
  HeardApp heard(server);
  ASSERT_NO_THROW(heard.app.wait_for_window(Ms(10000)));
  EXPECT_GE(manager.map_requests(), 2);
  EXPECT_EQ(opening_picture_mismatch(heard.app), "");
  EXPECT_TRUE(heard.answers_a_click()) << "stderr:\n" << heard.app.stderr_text();
  heard.app.request_close();
  const e2e::ExitStatus status = heard.app.wait_exit(Ms(10000));
  EXPECT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << heard.app.stderr_text();
}

// A window manager that never shows the window: the program waits for it, and still ends cleanly
// on each signal a session or a terminal sends.
TEST(WaitingForTheWindowManager, EachEndingSignalEndsTheProgramWithZero) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    e2e::XServer server({.window_manager = false});
    e2e::StandInWindowManager manager(server.name(), Habit::NeverMaps);
    e2e::App app(server);
    ASSERT_TRUE(e2e::wait_until([&] { return manager.map_requests() > 0 || !app.running(); }, Ms(10000)))
        << "the program never asked for its window";
    ASSERT_TRUE(app.running()) << app.stderr_text();
    ASSERT_EQ(kill(app.pid(), signal), 0);
    const e2e::ExitStatus status = app.wait_exit(Ms(3000));
    EXPECT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  }
}

// The window framed and its frame shown a while later: SDL, finding no window manager it knows,
// asks the focus for a window the server does not show, and is refused (BadMatch). Said once,
// and the board goes on.
TEST(RefusedRequest, IsSaidOnceAndTheBoardGoesOn) {
  e2e::XServer server({.window_manager = false});
  e2e::StandInWindowManager manager(server.name(), Habit::ShowsTheFrameLate);
  HeardApp heard(server);
  e2e::App& app = heard.app;
  ASSERT_NO_THROW(app.wait_for_window(Ms(10000)));
  EXPECT_TRUE(heard.answers_a_click()) << "stderr:\n" << app.stderr_text();
  const std::string err = app.stderr_text();
  EXPECT_EQ(err.find("X Error of failed request"), std::string::npos) << err;
  std::istringstream lines(err);
  int refused = 0;
  for (std::string line; std::getline(lines, line);)
    refused += line.find("refused a request") != std::string::npos;
  EXPECT_EQ(refused, 1) << err;
  app.request_close();
  const e2e::ExitStatus status = app.wait_exit(Ms(10000));
  EXPECT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << app.stderr_text();
}

}  // namespace
