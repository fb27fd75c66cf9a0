// main() for the end-to-end test binaries: GoogleTest takes its own flags, the first
// remaining argument is the program under test (CTest passes $<TARGET_FILE:tallyo47>, or
// wine:PATH for a Windows executable, see target.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "harness.h"
#include "target.h"

namespace {

// Where the program cannot run on this machine, the test says why and is skipped (CTest reads
// GoogleTest's mark); in CI, where the set-up should have made it run, that is a failure.
int SkipOrFail(const std::string& why) {
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") {
    std::cerr << "cannot run the program under test in CI: " << why << "\n";
    return 1;
  }
  std::cout << "[  SKIPPED ] " << why << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1)
    e2e::set_program_path(argv[1]);
  else if (const char* p = std::getenv("TALLYO47_PROGRAM"))
    e2e::set_program_path(p);
  if (const auto why = e2e::why_the_program_cannot_run(e2e::program_path());
      why && !GTEST_FLAG_GET(list_tests))
    return SkipOrFail(*why);
  int rc = RUN_ALL_TESTS();
  // A filter that matches nothing must not pass as "all green".
  if (rc == 0 && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::cerr << "no test matched the filter\n";
    return 1;
  }
  return rc;
}
