// Start-up of the Windows programs under Wine: spawn to the painted opening picture, for the
// x86_64 twin under wine64 and the i686 release under the 32-bit loader (through qemu where the
// kernel runs no 32-bit code), round by round on the desktop set-up, sharing one prefix and its
// warm wineserver.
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
  const std::vector<std::pair<std::string, bench::Subject>> subjects = {
      {"the x86_64 twin, wine64", {argv[1], e2e::kWindowTitle, desktop.env(), bench::board_drawn}},
      {"the i686 release, 32-bit Wine", {argv[2], e2e::kWindowTitle, desktop.env(), bench::board_drawn}},
  };
  std::vector<std::vector<double>> times(subjects.size());
  std::vector<double> ratios;
  for (int round = 0; round < runs; ++round) {
    for (size_t i = 0; i < subjects.size(); ++i)
      times[i].push_back(bench::start_once(desktop.x(), subjects[i].second));
    ratios.push_back(times[1].back() / times[0].back());
  }
  for (size_t i = 0; i < subjects.size(); ++i) bench::print(subjects[i].first, bench::summarise(times[i]));
  bench::print("the release / the twin", bench::summarise(ratios), "x, round by round");
}
