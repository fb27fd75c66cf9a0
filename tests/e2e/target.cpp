#include "target.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The machine a Windows executable is built for, from its PE header; 0 when unreadable.
std::uint16_t pe_machine(const std::string& exe) {
  std::ifstream in(exe, std::ios::binary);
  unsigned char bytes[4] = {};
  in.seekg(0x3c);  // where the PE header starts
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return 0;
  const std::uint32_t pe = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
  in.seekg(pe + 4);  // past "PE\0\0"
  if (!in.read(reinterpret_cast<char*>(bytes), 2)) return 0;
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint16_t kMachineI386 = 0x14c;

// Debian keeps its loaders out of PATH: wine64 for the twin, wine (run through qemu where the
// kernel runs no 32-bit code) for the 32-bit release.
std::string wine_loader(const std::string& exe) {
  if (const char* v = std::getenv("E2E_WINE64"); v && *v) return v;
  const bool release = pe_machine(exe) == kMachineI386;
  const char* debian = release ? "/usr/lib/wine/wine" : "/usr/lib/wine/wine64";
  return std::filesystem::exists(debian) ? debian : release ? "wine" : "wine64";
}

std::string windows_exe(const std::string& program) {
  return program.substr(std::string(kWineScheme).size());
}

}  // namespace

bool runs_under_wine(const std::string& program) { return program.rfind(kWineScheme, 0) == 0; }

Launch launch_command(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) throw std::runtime_error("no program to test: pass its path as the first argument");
  Launch l;
  if (runs_under_wine(program)) {
    l.argv = {wine_loader(windows_exe(program)), windows_exe(program)};
    l.env = wine_env();
  } else {
    l.argv = {program};
  }
  l.argv.insert(l.argv.end(), args.begin(), args.end());
  return l;
}

bool wine_reg(const std::vector<std::string>& args) {
  // The prefix is a 64-bit one, whatever the program: its own reg.exe edits the registry.
  const char* debian = "/usr/lib/wine/wine64";
  std::vector<std::string> command = {"reg"};
  command.insert(command.end(), args.begin(), args.end());
  const RunResult result =
      run_program(std::filesystem::exists(debian) ? debian : "wine64", command, wine_env(), Ms(60000));
  return result.status.exited_with(0);
}

bool end_wine_session() {
  const char* debian = "/usr/lib/wine/wine64";
  const RunResult result = run_program(std::filesystem::exists(debian) ? debian : "wine64",
                                       {"wineboot", "--end-session"}, wine_env(), Ms(60000));
  return result.status.exited_with(0);
}

namespace {

// The server binary prefix-up keeps running; it serves 32-bit programs too.
std::string wineserver() {
  const std::string dir = env_or("WINE_DIR", "/usr/lib/wine");
  return std::filesystem::exists(dir + "/wineserver64") ? dir + "/wineserver64" : "wineserver";
}

void end_wineserver() {
  const RunResult ended = run_program(wineserver(), {"-k"}, wine_env(), Ms(30000));
  (void)ended;  // none running is as good
  // -k returns once the server is told; the next program must not find the old one.
  run_program(wineserver(), {"-w"}, wine_env(), Ms(30000));
}

}  // namespace

WineServerOfItsOwn::WineServerOfItsOwn(const std::string& program) : wine_(runs_under_wine(program)) {
  if (wine_) end_wineserver();
}

WineServerOfItsOwn::~WineServerOfItsOwn() {
  if (!wine_) return;
  end_wineserver();
  // Warm again for the tests after this one, as prefix-up left it; the server detaches itself.
  run_program(wineserver(), {"-p"}, wine_env(), Ms(30000));
}

bool runs_as_32_bit_windows(const std::string& program) {
  return runs_under_wine(program) && pe_machine(windows_exe(program)) == kMachineI386;
}

std::optional<std::string> why_the_program_cannot_run(const std::string& program) {
  if (!runs_as_32_bit_windows(program)) return std::nullopt;
  if (!std::filesystem::exists("/usr/lib/wine/wine"))
    return "the 32-bit Wine loader /usr/lib/wine/wine is missing (wine32:i386, see tools/install-i386-wine)";
  std::ifstream binfmt("/proc/sys/fs/binfmt_misc/qemu-i386");
  std::string state;
  if (!std::getline(binfmt, state) || state != "enabled")
    return "this machine cannot run i386 programs: qemu-i386 is not registered with binfmt_misc "
           "(tools/install-i386-wine does it, as root)";
  return std::nullopt;
}

}  // namespace e2e
