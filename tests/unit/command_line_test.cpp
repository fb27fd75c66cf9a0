// What the program reads of its command line: --fullscreen and --kiosk, as whole arguments, wherever
// they are.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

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
  for (const Case& c : cases) EXPECT_EQ(AsksForFullScreen(c.line), c.asks) << "[" << c.line << "]";
  EXPECT_FALSE(AsksForFullScreen(nullptr));
}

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

}  // namespace
