// --help and --version: the options or the version shown, exit 0, no board. On Linux on standard
// output, with no display needed; a Windows program, which has no console, shows them in a box
// (its standard output gets them too), and ends once the box is closed.
#include <gtest/gtest.h>

#include <thread>

#include "harness.h"
#include "target.h"

namespace {

using e2e::Ms;

struct Asked {
  const char* argument;
  std::vector<std::string> shown;  // what the text must hold
};

const Asked kAsked[] = {
    {"--help",
     {"--fullscreen", "--kiosk", "--practice[=RANGE]", "0-10, 0-20, 0-100 or ordinals", "--help", "--version",
      "Any other argument is ignored."}},
    {"--version", {std::string("Tallyo_47 ") + TALLYO_VERSION}},
};

bool holds_all(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& part : parts)
    if (text.find(part) == std::string::npos) return false;
  return true;
}

TEST(Options, AreShownOnStandardOutputWithoutADisplay) {
  if (e2e::under_wine()) GTEST_SKIP() << "the Windows program shows them in a box (below)";
  for (const Asked& asked : kAsked) {
    SCOPED_TRACE(asked.argument);
    const e2e::RunResult r = e2e::run_program(e2e::program_path(), {asked.argument},
                                              {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_TRUE(r.status.exited_with(0)) << r.status.describe() << "\nstderr:\n" << r.err;
    EXPECT_TRUE(holds_all(r.out, asked.shown)) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(Options, AreShownInABoxThatEnterCloses) {
  if (!e2e::under_wine()) GTEST_SKIP() << "a box is the Windows program's way";
  if (const auto why = e2e::why_the_program_cannot_run(e2e::program_path())) GTEST_SKIP() << *why;
  for (const Asked& asked : kAsked) {
    SCOPED_TRACE(asked.argument);
    e2e::XServer server;
    e2e::App box(server, {}, {asked.argument});
    box.wait_for_frame();  // the box bears the program's title
    EXPECT_LT(box.geometry().height, 300) << "a box, not the board";
    // Enter closes it once the box has the focus, which the release under emulation takes a while to get.
    e2e::ExitStatus status;
    for (int tries = 0; tries < 15 && status.kind == e2e::ExitStatus::Kind::TimedOut; ++tries) {
      box.key("Return");
      status = box.wait_exit(Ms(1000));
    }
    EXPECT_TRUE(status.exited_with(0)) << status.describe() << "\nstderr:\n" << box.stderr_text();
    EXPECT_TRUE(holds_all(box.stdout_text(), asked.shown)) << box.stdout_text();
  }
}

}  // namespace
