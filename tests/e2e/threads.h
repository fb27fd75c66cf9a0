// The program's threads, by the names they give themselves (/proc/PID/task/*/comm).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace e2e {

// The /proc directory of the program's first thread whose name begins so, if there is one.
inline std::optional<std::filesystem::path> thread_named(pid_t pid, const std::string& prefix) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind(prefix, 0) == 0) return task.path();
  }
  return std::nullopt;
}

}  // namespace e2e
