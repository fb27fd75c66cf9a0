// How the program under test is started. A plain path is a Linux executable; "wine:PATH" is
// a Windows executable run under Wine in the prefix named by WINEPREFIX (made once per test
// run, with a wineserver kept warm, by tests/wine/prefix-up): the 64-bit twin under wine64, the
// 32-bit release under the 32-bit loader, through qemu where the kernel runs no 32-bit code.
#pragma once

#include <optional>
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

// Whether `program` is a 32-bit Windows executable run under Wine: the release.
bool runs_as_32_bit_windows(const std::string& program);

// Why this machine cannot run `program` at all (the 32-bit release where no i386 code runs),
// or nothing when it can.
std::optional<std::string> why_the_program_cannot_run(const std::string& program);

// Runs Wine's reg.exe with these arguments in the prefix the tests use (WINEPREFIX); true when
// it succeeded.
bool wine_reg(const std::vector<std::string>& args);

// Ends the session of the prefix's desktop as a logoff does: each program is asked whether it
// may end (WM_QUERYENDSESSION), then told that it does (WM_ENDSESSION). True when Wine did so.
bool end_wine_session();

// For a test whose Windows programs must see the screen of its own X server: a wineserver keeps
// the screens the first program on it found (its desktop's), so the prefix's warm server is ended
// for the test, the program's start makes a new one on the test's display, and a warm one is
// put back at the end. Only for tests that have their set's desktop to themselves (they do: a
// set's tests take turns). Does nothing where the program is not under Wine.
class WineServerOfItsOwn {
 public:
  explicit WineServerOfItsOwn(const std::string& program);
  ~WineServerOfItsOwn();
  WineServerOfItsOwn(const WineServerOfItsOwn&) = delete;
  WineServerOfItsOwn& operator=(const WineServerOfItsOwn&) = delete;

 private:
  bool wine_ = false;
};

// The command line and environment that start `program` with `args`.
Launch launch_command(const std::string& program, const std::vector<std::string>& args);

}  // namespace e2e
