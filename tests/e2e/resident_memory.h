// A process's resident anonymous memory: the heap and the like. Pages of the executable that
// playing a recording brings in are file-backed and not counted; they are the recordings
// themselves.
#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace e2e {

// In KiB; -1 when the process cannot be read.
inline long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
  return -1;
}

}  // namespace e2e
