// Start-up of the Windows programs under Wine: spawn to the painted opening picture, for the
// x86_64 twin under wine64 and the i686 release under the 32-bit loader (through qemu where the
// kernel runs no 32-bit code), each beside the least Win32 window built for its architecture
// and run by the same loader (the floor), round by round on the desktop set-up, sharing one
// prefix and its warm wineserver.
//   WINEPREFIX=... wine_startup_bench wine:TWIN.exe wine:RELEASE.exe [RUNS=10]
#include <cstdio>
#include <string>
#include <vector>

#include "common.h"
#include "desktop.h"
#include "window_start.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s wine:TWIN.exe wine:RELEASE.exe [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::stoi(argv[3]) : 10;
  std::printf("wine_startup_bench: spawn -> window drawn, %d rounds\n", runs);

  bench::Desktop desktop;
  // Each program just before its floor, so that the two meet the machine alike.
  enum { kTwin, kTwinFloor, kRelease, kReleaseFloor };
  const std::vector<std::pair<std::string, bench::Subject>> subjects = {
      {"the x86_64 twin, wine64", {argv[1], e2e::kWindowTitle, desktop.env(), bench::board_drawn}},
      {"the x86_64 floor, wine64",
       {TALLYO_WIN32_FLOOR_X86_64, "win32_floor", desktop.env(), bench::square_drawn}},
      {"the i686 release, 32-bit Wine", {argv[2], e2e::kWindowTitle, desktop.env(), bench::board_drawn}},
      {"the i686 floor, 32-bit Wine",
       {TALLYO_WIN32_FLOOR_I686, "win32_floor", desktop.env(), bench::square_drawn}},
  };
  std::vector<std::vector<double>> times(subjects.size());
  std::vector<double> release_by_twin, twin_by_floor, release_by_floor, floor_by_floor;
  for (int round = 0; round < runs; ++round) {
    for (size_t i = 0; i < subjects.size(); ++i)
      times[i].push_back(bench::start_once(desktop.x(), subjects[i].second));
    release_by_twin.push_back(times[kRelease].back() / times[kTwin].back());
    twin_by_floor.push_back(times[kTwin].back() / times[kTwinFloor].back());
    release_by_floor.push_back(times[kRelease].back() / times[kReleaseFloor].back());
    floor_by_floor.push_back(times[kReleaseFloor].back() / times[kTwinFloor].back());
  }
  for (size_t i = 0; i < subjects.size(); ++i) bench::print(subjects[i].first, bench::summarise(times[i]));
  bench::print("the release / the twin", bench::summarise(release_by_twin), "x, round by round");
  bench::print("the twin / its floor", bench::summarise(twin_by_floor), "x, round by round");
  bench::print("the release / its floor", bench::summarise(release_by_floor), "x, round by round");
  bench::print("the i686 floor / the x86_64 floor", bench::summarise(floor_by_floor), "x, round by round");
}
