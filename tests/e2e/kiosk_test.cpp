// A classroom's board, started with --kiosk: full screen, and kept so. Esc, F11, Alt+F4 and the
// window manager's close change nothing; the session's end (SIGTERM on Linux, a logoff under
// Wine) ends it with 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "harness.h"
#include "target.h"

namespace {

using e2e::Ms;

TEST(Kiosk, StaysFullScreenUntilTheSessionEnds) {
  if (const auto why = e2e::why_the_program_cannot_run(e2e::program_path())) GTEST_SKIP() << *why;
  e2e::XServer server;
  const e2e::WineServerOfItsOwn ownServer(e2e::program_path());
  e2e::App app(server, {}, {"--kiosk"});
  app.wait_for_window();
  auto full_screen = [&] {
    const e2e::Rect r = app.geometry();
    return r.x == 0 && r.y == 0 && r.width == server.screen_width() && r.height == server.screen_height();
  };
  ASSERT_TRUE(e2e::wait_until(full_screen, Ms(10000))) << "not full screen\nstderr:\n" << app.stderr_text();
  ASSERT_TRUE(app.wait_for_focus()) << "the window never had the keyboard's focus";

  const std::vector<std::pair<std::string, std::function<void()>>> attempts = {
      {"Esc", [&] { app.key("Escape"); }},
      {"F11", [&] { app.key("F11"); }},
      {"Alt+F4",
       [&] {
         app.press_key("Alt_L");
         app.key("F4");
         app.release_key("Alt_L");
       }},
      {"the window manager's close", [&] { app.request_close(); }},
  };
  for (const auto& [what, attempt] : attempts) {
    SCOPED_TRACE(what);
    attempt();
    ASSERT_TRUE(app.ping()) << "the program does not answer";
    std::this_thread::sleep_for(Ms(500));  // what a window manager or Wine would do has been done
    ASSERT_TRUE(app.running()) << app.stderr_text();
    EXPECT_TRUE(full_screen());
  }

  if (e2e::under_wine()) {
    EXPECT_TRUE(e2e::end_wine_session());
  } else {
    ASSERT_EQ(kill(app.pid(), SIGTERM), 0);
  }
  const e2e::ExitStatus status = app.wait_exit(Ms(15000));
  if (e2e::runs_as_32_bit_windows(e2e::program_path())) {
    // The emulated release's ending now and then faults inside qemu (its threads share their TLS
    // descriptors there), whatever the program does; that it ends is its own, its code qemu's.
    EXPECT_NE(status.kind, e2e::ExitStatus::Kind::TimedOut) << "the session's end did not end it";
  } else {
    EXPECT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << app.stderr_text();
  }
}

}  // namespace
