// What the program reads of its command line: --fullscreen, --kiosk and --practice, as whole
// arguments, wherever they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CommandLine.h"

namespace {

// Matching is exact and minds case, but comes after the line is split and its quotes are taken
// off: --full""screen counts, --FULLSCREEN and --fullscreen=yes do not.
TEST(CommandLineTest, OnlyAWholeFullScreenArgumentAsksForFullScreen) {
  struct Case {
    const char* line;
    bool asks;
  };
  const Case cases[] = {
      {"--fullscreen", true},
      {"  --fullscreen  ", true},
      {"--lang ru --fullscreen", true},
      {"\t--fullscreen\tmore", true},
      {"\"--fullscreen\"", true},  // quoted, as a shortcut may write it
      {"--full\"\"screen", true},  // quotes inside an argument are taken off
      {"", false},
      {"--fullscreen=yes", false},
      {"-fullscreen", false},
      {"--FULLSCREEN", false},
      {"\"--fullscreen x\"", false},        // one argument with a space in it
      {"\\\"--fullscreen\\\"", false},      // escaped quotes are part of the argument
      {"C:\\some\\\\ --fullscreen", true},  // backslashes before no quote are plain
  };
  // The brackets in the message make an empty line, or blanks at either end, visible when a row
  // fails.
  for (const Case& c : cases) EXPECT_EQ(AsksForFullScreen(c.line), c.asks) << "[" << c.line << "]";
  // A null line counts as one without arguments.
  EXPECT_FALSE(AsksForFullScreen(nullptr));
}

// Both questions are put to every line, which shows that they are independent: --kiosk alone does
// not ask for full screen, and a quoted pair is one argument that asks for neither.
TEST(CommandLineTest, OnlyAWholeKioskArgumentAsksForAKiosk) {
  struct Case {
    const char* line;
    bool kiosk, fullScreen;
  };
  const Case cases[] = {
      {"--kiosk", true, false},
      {"--fullscreen --kiosk", true, true},
      {"\"--kiosk\"", true, false},
      {"--kiosk=yes", false, false},
      {"--KIOSK", false, false},
      {"kiosk", false, false},
      {"\"--kiosk --fullscreen\"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsksForKiosk(c.line), c.kiosk) << "[" << c.line << "]";
    EXPECT_EQ(AsksForFullScreen(c.line), c.fullScreen) << "[" << c.line << "]";
  }
  EXPECT_FALSE(AsksForKiosk(nullptr));
}

// Either answer leaves the other alone, so --help --version gives true for both; the short forms
// -h and /? ask for nothing.
TEST(CommandLineTest, HelpAndVersionAreAskedForByTheirWholeArguments) {
  struct Case {
    const char* line;
    bool help, version;
  };
  const Case cases[] = {
      {"--help", true, false},         {"--version", false, true},  {"--kiosk --help", true, false},
      {"--help --version", true, true}, {"-h", false, false},        {"--help=all", false, false},
      {"/?", false, false},            {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsksForHelp(c.line), c.help) << "[" << c.line << "]";
    EXPECT_EQ(AsksForVersion(c.line), c.version) << "[" << c.line << "]";
  }
}

// No value means practice was not asked for. An unknown range still asks for it, with Everything,
// and says so on stderr: --practice=0-1000 gives Everything and one line.
TEST(CommandLineTest, PracticeIsAskedForByItsArgumentWithItsRange) {
  struct Case {
    const char* line;
    std::optional<PracticeRange> asks;
    // Defaulted so that only the rows expecting a complaint need a third value.
    bool unknownRange = false;
  };
  const Case cases[] = {
      {"--practice", PracticeRange::Everything},
      {"--fullscreen --practice", PracticeRange::Everything},
      {"--practice=0-10", PracticeRange::UpToTen},
      {"--practice=0-20 --fullscreen", PracticeRange::UpToTwenty},
      {"\"--practice=0-100\"", PracticeRange::UpToHundred},
      {"--practice=ordinals", PracticeRange::Ordinals},
      {"--practice=0-10 --practice=0-20", PracticeRange::UpToTen},  // the first counts
      {"--practice=0-1000", PracticeRange::Everything, true},
      {"--practice=", PracticeRange::Everything, true},
      {"--practice=Ordinals", PracticeRange::Everything, true},
      {"", std::nullopt},
      {"--fullscreen", std::nullopt},
      {"--practise", std::nullopt},
      {"-practice", std::nullopt},
      {"--practice0-10", std::nullopt},
      {"\"--practice 0-10\"", std::nullopt},  // one argument with a space in it
  };
  for (const Case& c : cases) {
    // Capturing starts before the call and must end in the same round, as googletest allows one
    // stderr capture at a time; the EXPECT between them does not return early on failure.
    testing::internal::CaptureStderr();
    EXPECT_EQ(AsksForPractice(c.line), c.asks) << "[" << c.line << "]";
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.unknownRange) {
      // Counting newlines checks for exactly one finished line: a message without its newline
      // would count 0.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "[" << c.line << "] said: " << said;
      EXPECT_NE(said.find("everything"), std::string::npos) << said;
    } else {
      // Silence is also required where a second --practice is ignored.
      EXPECT_EQ(said, "") << "[" << c.line << "]";
    }
  }
  EXPECT_EQ(AsksForPractice(nullptr), std::nullopt);
}

}  // namespace
