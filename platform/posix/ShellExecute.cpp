// Opening the home page: the desktop's xdg-open, started directly with the address as its one
// argument (never through a shell), and reaped so that no zombie is left behind.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "winapi.h"

extern char** environ;

namespace {

// Success in ShellExecute's terms is any value above 32; 2 is "file not found".
HINSTANCE Result(std::uintptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
  if (!file || (operation && std::strcmp(operation, "open") != 0)) return Result(2);
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(file), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return Result(2);
  // xdg-open may wait for the browser; reap it off the GUI thread.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Result(42);
}
