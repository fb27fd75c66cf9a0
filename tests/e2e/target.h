// How the program under test is started. A plain path is a Linux executable; "wine:PATH" is
// a Windows executable run under wine64 in the prefix named by WINEPREFIX (made once per test
// run, with a wineserver kept warm, by tests/wine/prefix-up).
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

inline constexpr const char* kWineScheme = "wine:";

struct Launch {
  std::vector<std::string> argv;
  EnvChanges env;  // applied before the caller's own changes
};

bool runs_under_wine(const std::string& program);
// Whether the program given on the command line runs under Wine.
inline bool under_wine() { return runs_under_wine(program_path()); }

// The command line and environment that start `program` with `args`.
Launch launch_command(const std::string& program, const std::vector<std::string>& args);

}  // namespace e2e
