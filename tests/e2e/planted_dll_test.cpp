// DLLs planted beside the Windows program, as a web page can leave files in the Downloads folder
// the zip is unpacked in: a winmm.dll, an oleacc.dll and a uxtheme.dll of our own making
// (tests/wine/planted_dll.c), each writing a marker file when a process loads it, with Wine told
// to prefer a DLL found that way to its own, as Windows does for any DLL that is not a "known
// DLL". winmm is the program's own import, oleacc the DLL it loads for a screen reader, uxtheme
// one that Windows' user32 loads into it when the window is made (which only the process's
// restricted search keeps in System32). The program must load none of them through its start, a
// click and a screen reader's visit, and still speak and be read; a plain LoadLibraryW from the
// same folder does load them, so the markers can appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "alsa_capture.h"
#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

using e2e::Ms;
namespace fs = std::filesystem;

#if !defined(TALLYO_MSAA_CLIENT_X86_64) || !defined(TALLYO_PLANTED_DLL_X86_64) || \
    !defined(TALLYO_PLANTED_DLL_I686) || !defined(TALLYO_PLAIN_LOADER_X86_64) || !defined(TALLYO_PLAIN_LOADER_I686)
#error "the MSAA client's, the planted DLL's and the plain loader's paths must be given"
#endif

const std::vector<std::string> kPlanted = {"winmm.dll", "oleacc.dll", "uxtheme.dll"};

// A program's output, line by line, without Windows' line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlantedDll : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::under_wine()) GTEST_SKIP() << "DLL planting is the Windows program's";
    if (auto why = e2e::why_the_program_cannot_run(e2e::program_path())) GTEST_SKIP() << *why;
    // The Downloads folder: the program, and beside it the DLLs built for its architecture.
    const bool release = e2e::runs_as_32_bit_windows(e2e::program_path());
    const fs::path exe = e2e::program_path().substr(std::string(e2e::kWineScheme).size());
    fs::create_directory(folder_);
    fs::copy_file(exe, folder_ / "Tallyo_47.exe");
    for (const std::string& name : kPlanted)
      fs::copy_file(release ? TALLYO_PLANTED_DLL_I686 : TALLYO_PLANTED_DLL_X86_64, folder_ / name);
    fs::copy_file(release ? TALLYO_PLAIN_LOADER_I686 : TALLYO_PLAIN_LOADER_X86_64, folder_ / "plain_loader.exe");
  }

  // Wine's own DLLs of these names give way to ones found by Windows' search order.
  static e2e::EnvChanges prefer_planted() {
    return {{"WINEDLLOVERRIDES", "mscoree=;mshtml=;winemenubuilder.exe=d;winmm=n,b;oleacc=n,b;uxtheme=n,b"}};
  }

  // Which planted DLLs have been loaded, and by what, from their markers.
  std::string markers() const {
    std::string found;
    for (const std::string& name : kPlanted) {
      const fs::path marker = folder_ / (name + ".loaded");
      if (fs::exists(marker)) found += name + " loaded by " + read_text(marker) + "\n";
    }
    return found;
  }

  // The reader, as in the MSAA tests: the x86_64 client, from a folder of its own. Under qemu a
  // client whose exchange with the release never ended, or whose calls into it found no server
  // (RPC_S_SERVER_UNAVAILABLE, on a loaded machine), is started again, a few times at most.
  std::string read_tree() {
    e2e::RunResult r;
    for (int start = 0; start < 3; ++start) {
      r = e2e::run_program(std::string(e2e::kWineScheme) + TALLYO_MSAA_CLIENT_X86_64, {"tree"},
                           {{"DISPLAY", server_.name()},
                            {"WINEDLLOVERRIDES", "mscoree=;mshtml=;winemenubuilder.exe=d;winedbg.exe=d"}},
                           Ms(20000));
      const bool answered = r.status.exited_with(0) && r.out.find("0x800706ba") == std::string::npos;
      if (answered || !e2e::runs_as_32_bit_windows(e2e::program_path())) break;
    }
    EXPECT_TRUE(r.status.exited_with(0)) << "msaa_client " << r.status.describe() << "\nstderr:\n" << r.err;
    return r.out;
  }

  std::optional<size_t> wait_for(const std::string& data, size_t from) {
    std::optional<size_t> end;
    audio::wait_for_stream(
        capture_.file(),
        [&](const audio::Stream& s) {
          if (auto at = s.find(data, from)) end = *at + data.size();
          return end.has_value();
        },
        Ms(30000));
    return end;
  }

  e2e::TempDir tmp_;
  fs::path folder_ = tmp_.path() / "Downloads";
  audio::AlsaCapture capture_{tmp_.path()};
  e2e::XServer server_;
};

// Start (where an imported winmm.dll was loaded, and uxtheme.dll is), a click (the first sound,
// where a delay-loaded winmm.dll is) and a reader's visit (where oleacc.dll is loaded): no
// marker, and the greeting, the tile's number and the board's 113 named tiles as ever.
TEST_F(PlantedDll, NeitherIsLoadedThroughStartAClickAndAReadersVisit) {
  e2e::EnvChanges env = capture_.env();
  for (auto& [name, value] : prefer_planted()) env[name] = value;
  env["TZ"] = audio::tz_for_local_hour(9);
  e2e::App app(server_, env, {}, std::string(e2e::kWineScheme) + (folder_ / "Tallyo_47.exe").string());
  app.wait_for_window();

  const auto greeting_end = wait_for(audio::recording("GOOD_MORN").data, 0);
  ASSERT_TRUE(greeting_end) << "no greeting\n" << markers() << "stderr:\n" << app.stderr_text();
  const board::Tile t56 = board::tiles()[56];
  app.click(t56.centre_x(), t56.centre_y());
  EXPECT_TRUE(wait_for(audio::recording("NUM_56").data, *greeting_end))
      << "the click on 56 was not heard\n" << markers() << "stderr:\n" << app.stderr_text();

  const std::vector<std::string> tree = lines_of(read_tree());
  const auto child_named = [&](const std::string& name) {
    return std::count_if(tree.begin(), tree.end(), [&](const std::string& line) {
      return line.rfind("child ", 0) == 0 && line.ends_with(" name=" + name);
    });
  };
  ASSERT_FALSE(tree.empty());
  EXPECT_NE(tree[0].find("name=Tallyo_47 count=113 "), std::string::npos) << tree[0];
  EXPECT_EQ(child_named("56"), 1) << "tile 56 among the reader's children";
  EXPECT_EQ(child_named("Homepage"), 1) << "the home tile among the reader's children";

  EXPECT_EQ(markers(), "") << "a planted DLL ran inside the program";
  // Under qemu the release, once a reader has visited it, now and then faults or loses its
  // window as it ends (seen as often in the build before DLLs were taken from System32 alone):
  // it is left to end with the test. The twin is closed, and ends cleanly.
  if (e2e::runs_as_32_bit_windows(e2e::program_path())) return;
  app.request_close();
  const e2e::ExitStatus st = app.wait_exit(Ms(20000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app.stderr_text();
  EXPECT_EQ(markers(), "") << "a planted DLL ran inside the program as it ended";
}

// The control: the same folder, the same preference, a plain LoadLibraryW by name: all load.
TEST_F(PlantedDll, APlainLoadLibraryBesideThemLoadsThem) {
  e2e::EnvChanges env = prefer_planted();
  env["DISPLAY"] = server_.name();
  const e2e::RunResult r = e2e::run_program(std::string(e2e::kWineScheme) + (folder_ / "plain_loader.exe").string(),
                                            kPlanted, env, Ms(60000));
  ASSERT_TRUE(r.status.exited_with(0)) << r.status.describe() << "\nstderr:\n" << r.err;
  EXPECT_EQ(lines_of(r.out),
            (std::vector<std::string>{"winmm.dll loaded", "oleacc.dll loaded", "uxtheme.dll loaded"}));
  for (const std::string& name : kPlanted) {
    const fs::path marker = folder_ / (name + ".loaded");
    ASSERT_TRUE(fs::exists(marker)) << name << " was loaded without writing its marker";
    EXPECT_NE(read_text(marker).find("plain_loader.exe"), std::string::npos) << read_text(marker);
  }
}

}  // namespace
