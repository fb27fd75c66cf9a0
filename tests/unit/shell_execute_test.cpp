// Opening an address: xdg-open gets the address as its one argument, never a shell command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "winapi.h"

namespace {

// Gives each test an empty scratch directory and restores PATH afterwards. The tests steer which
// xdg-open is found purely through PATH, so a test must set PATH before it calls ShellExecuteA.
class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tallyo-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    std::error_code ignored;  // a scratch directory left behind fails no test
    std::filesystem::remove_all(dir, ignored);
  }

  // A stand-in xdg-open that writes each argument on a line of its own.
  void InstallStandIn() {
    const std::string script = dir + "/xdg-open";
    // The arguments go to args.tmp first and are then renamed, so a file called args is complete
    // as soon as it can be seen.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir
                          << "/args.tmp'\nmv '" << dir << "/args.tmp' '" << dir << "/args'\n";
    chmod(script.c_str(), 0755);
    setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
  }

  std::string WaitForArguments() {
    const std::string file = dir + "/args";
    for (int i = 0; i < 500 && access(file.c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir, savedPath;
};

TEST_F(ShellExecuteTest, HandsTheAddressToXdgOpenAsItsOnlyArgument) {
  InstallStandIn();
  // Shell metacharacters must arrive as text, not be run.
  const char* address = "http://tallyo47.example/Morvik.html?a=1&b=$(touch pwned);x";
  HINSTANCE result = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
  // By the Windows convention a result above 32 means success, and 32 or less is an error code.
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(result), 32u);
  EXPECT_EQ(WaitForArguments(), std::string(address) + "\n");
  // Had a shell expanded the address, touch would have left this file in the working directory;
  // the scratch directory is checked too.
  EXPECT_NE(access("pwned", F_OK), 0);
  EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(ShellExecuteTest, WithoutXdgOpenNothingHappensAndTheFailureIsReported) {
  setenv("PATH", dir.c_str(), 1);  // an empty folder
  HINSTANCE result =
      ShellExecuteA(nullptr, "open", "http://tallyo47.example/Morvik.html", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(result), 32u);
}

TEST_F(ShellExecuteTest, OnlyOpenIsUnderstood) {
  InstallStandIn();
  HINSTANCE result =
      ShellExecuteA(nullptr, "print", "http://tallyo47.example/", nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(result), 32u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(access((dir + "/args").c_str(), F_OK), 0);
}

}  // namespace
