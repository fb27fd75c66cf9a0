// A stand-in for xdg-open, put first on the program's PATH, for the home page tile: it appends
// its arguments, one per line, to a record, so two calls show as two lines. The record appears
// whole (mv), never half written, and calls at the same moment take turns (flock).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace e2e {

class StandInXdgOpen {
 public:
  explicit StandInXdgOpen(std::filesystem::path dir) : dir_(std::move(dir)) {
    const std::string rec = record_.string(), part = rec + ".part", lock = rec + ".lock";
    const auto script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nexec 9>>'" << lock << "'\nflock 9\n"
                          << "{ cat '" << rec << "' 2>/dev/null\n"
                          << "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << part << "' &&\n"
                          << "mv '" << part << "' '" << rec << "'\n";
    chmod(script.c_str(), 0755);
  }

  // A PATH value that finds the stand-in before any real xdg-open.
  std::string path_first() const {
    const char* path = std::getenv("PATH");
    return dir_.string() + ":" + (path ? path : "/usr/bin:/bin");
  }

  // Every argument it was given so far, one per line; nullopt if it never ran.
  std::optional<std::string> opened() const {
    if (!std::filesystem::exists(record_)) return std::nullopt;
    std::ifstream in(record_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path record_ = dir_ / "xdg-open.args";
};

}  // namespace e2e
