#include "target.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace e2e {

namespace {

std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// Each Wine program reads these itself; the prefix scripts use the same prefix and overrides.
// Wine's own error lines (its fixme notes aside) reach the program's stderr, which a failing
// test shows: a fault inside Wine then names itself.
EnvChanges wine_env() {
  const char* prefix = std::getenv("WINEPREFIX");
  // Without it Wine would quietly make ~/.wine, which takes longer than any test may.
  if (!prefix || !*prefix)
    throw std::runtime_error("a wine: program needs WINEPREFIX (see tests/wine/prefix-up)");
  return {{"WINEPREFIX", prefix},
          {"WINEDEBUG", env_or("WINEDEBUG", "fixme-all")},
          {"WINEDLLOVERRIDES", "mscoree=;mshtml=;winemenubuilder.exe=d"}};
}

// Debian keeps the 64-bit loader out of PATH.
std::string wine_loader() {
  if (const char* v = std::getenv("E2E_WINE64"); v && *v) return v;
  const char* debian = "/usr/lib/wine/wine64";
  return std::filesystem::exists(debian) ? debian : "wine64";
}

}  // namespace

bool runs_under_wine(const std::string& program) { return program.rfind(kWineScheme, 0) == 0; }

Launch launch_command(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) throw std::runtime_error("no program to test: pass its path as the first argument");
  Launch l;
  if (runs_under_wine(program)) {
    l.argv = {wine_loader(), program.substr(std::string(kWineScheme).size())};
    l.env = wine_env();
  } else {
    l.argv = {program};
  }
  l.argv.insert(l.argv.end(), args.begin(), args.end());
  return l;
}

}  // namespace e2e
