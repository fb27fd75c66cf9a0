// main() for the end-to-end test binaries: GoogleTest takes its own flags, the first
// remaining argument is the program under test (CTest passes $<TARGET_FILE:tallyo47>, or
// wine:PATH for the Windows twin, see target.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1)
    e2e::set_program_path(argv[1]);
  else if (const char* p = std::getenv("TALLYO47_PROGRAM"))
    e2e::set_program_path(p);
  int rc = RUN_ALL_TESTS();
  // A filter that matches nothing must not pass as "all green".
  if (rc == 0 && testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::cerr << "no test matched the filter\n";
    return 1;
  }
  return rc;
}
