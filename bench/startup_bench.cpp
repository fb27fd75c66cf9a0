// Start-up time: from spawning the program to the first moment its window shows the opening
// picture (tile 2's centre white and tile 0's centre navy), polled about every millisecond.
// Measured round by round on a desktop-like set-up (openbox, a session bus, a sound server),
// with the dummy audio driver and with the sound server, beside xlogo measured the same way as
// the floor and a minimal SDL2 window as the floor SDL2 itself sets; and on an X server without
// a window manager or anything else; and on a second such desktop that also runs an
// accessibility bus, as GNOME and KDE do, where the program joins it. Then the first movement over the opening picture to the
// captioned board, beside a later movement's repaint as its floor.
#include <set>

#include "common.h"
#include "desktop.h"
#include "first_movement.h"
#include "window_start.h"

namespace {

using bench::board_drawn;
using bench::logo_drawn;
using bench::start_once;
using bench::Subject;

// Where the time goes: the program started with a shim that notes when each step of SDL begins
// and ends, as ms since the spawn; the median of each over the runs.
void breakdown(bench::Desktop& desktop, const std::string& prog, int runs) {
  e2e::TempDir tmp;
  const auto notes = tmp.path() / "phases";
  const Subject shimmed{prog, e2e::kWindowTitle,
                        desktop.env_with({{"SDL_AUDIODRIVER", "pulseaudio"},
                                          {"LD_PRELOAD", TALLYO_PHASE_SHIM},
                                          {"TALLYO_PHASES_FILE", notes.string()}}),
                        board_drawn};
  std::map<std::string, std::vector<double>> begins, ends;
  std::vector<std::string> order;
  std::vector<double> drawn;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove(notes);
    bench::Clock::time_point spawned;
    drawn.push_back(start_once(desktop.x(), shimmed, &spawned));
    const double zero = std::chrono::duration<double, std::milli>(spawned.time_since_epoch()).count();
    std::ifstream in(notes);
    std::string name;
    long long begin = 0, end = 0;
    std::set<std::string> seen;  // the first call of each step is the start-up one
    while (in >> name >> begin >> end) {
      if (!seen.insert(name).second) continue;
      if (i == 0) order.push_back(name);
      begins[name].push_back(begin / 1e6 - zero);
      ends[name].push_back(end / 1e6 - zero);
    }
  }
  std::printf(
      "where the time goes (SDL_AUDIODRIVER=pulseaudio, %d runs with a timing shim; median ms since spawn)\n",
      runs);
  for (const std::string& name : order)
    std::printf("  %-24s %7.2f .. %7.2f\n", name.c_str(), bench::summarise(begins[name]).median,
                bench::summarise(ends[name]).median);
  std::printf("  %-24s %7.2f\n", "board seen on screen", bench::summarise(drawn).median);
}

// The first movement over the board, made as soon as the opening picture shows and again, in a
// second start of the same round, a person's quickest reaction later; the later movement of both
// starts is the floor.
void first_movements(bench::Desktop& desktop, const std::string& prog, int runs) {
  constexpr double kReactionMs = 250;
  const Subject subject{prog, e2e::kWindowTitle, desktop.env_with({{"SDL_AUDIODRIVER", "pulseaudio"}}),
                        board_drawn};
  std::vector<double> at_once, after_reaction, later;
  for (int round = 0; round < runs; ++round) {
    for (double pause : {0.0, kReactionMs}) {
      const bench::Movements m = bench::movements_once(desktop.x(), subject, pause);
      if (m.first < 0 || m.later < 0) {
        std::cerr << prog << ": the board never showed captioned, or the next tile lit\n";
        std::exit(1);
      }
      (pause > 0 ? after_reaction : at_once).push_back(m.first);
      later.push_back(m.later);
    }
  }
  std::printf("first movement over the opening picture (the sound server, %d rounds of two starts)\n", runs);
  bench::print("  moved at once -> captioned board", bench::summarise(at_once));
  bench::print("  moved 250 ms later -> captioned board", bench::summarise(after_reaction));
  bench::print("  a later movement -> tile lit (the floor)", bench::summarise(later));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int runs = bench::number(argc, argv, 20);
  std::printf("startup_bench: spawn -> window drawn, %d rounds\n", runs);

  bench::Desktop desktop;
  bench::Desktop readable(bench::SoundServer::Kind::PulseAudio, bench::Desktop::Accessibility::Bus);
  const Subject on_the_bus{prog, e2e::kWindowTitle, readable.env_with({{"SDL_AUDIODRIVER", "pulseaudio"}}),
                           board_drawn};
  const std::vector<std::pair<std::string, Subject>> subjects = {
      {"desktop, tallyo47, SDL_AUDIODRIVER=dummy",
       {prog, e2e::kWindowTitle, desktop.env_with({{"SDL_AUDIODRIVER", "dummy"}}), board_drawn}},
      {"desktop, tallyo47, the sound server",
       {prog, e2e::kWindowTitle, desktop.env_with({{"SDL_AUDIODRIVER", "pulseaudio"}}), board_drawn}},
      {"desktop, xlogo (the floor)", {"xlogo", "xlogo", desktop.env(), logo_drawn}},
      {"desktop, a minimal SDL2 window", {TALLYO_SDL_FLOOR, "sdl_floor", desktop.env(), logo_drawn}},
  };
  // Round by round, so that whatever else the machine does weighs on every subject alike.
  std::vector<std::vector<double>> times(subjects.size());
  std::vector<double> ratios, sdl_ratios, bus_times, bus_ratios;
  for (int round = 0; round < runs; ++round) {
    for (size_t i = 0; i < subjects.size(); ++i)
      times[i].push_back(start_once(desktop.x(), subjects[i].second));
    bus_times.push_back(start_once(readable.x(), on_the_bus));
    ratios.push_back(times[1].back() / times[2].back());
    sdl_ratios.push_back(times[3].back() / times[2].back());
    bus_ratios.push_back(bus_times.back() / times[2].back());
  }
  for (size_t i = 0; i < subjects.size(); ++i) bench::print(subjects[i].first, bench::summarise(times[i]));
  bench::print("desktop with an accessibility bus, tallyo47, the sound server", bench::summarise(bus_times));
  bench::print("tallyo47 with the sound server / xlogo", bench::summarise(ratios), "x, round by round");
  bench::print("the minimal SDL2 window / xlogo", bench::summarise(sdl_ratios), "x, round by round");
  bench::print("tallyo47 with an accessibility bus / xlogo", bench::summarise(bus_ratios), "x, round by round");
  first_movements(desktop, prog, runs);
  breakdown(desktop, prog, runs);

  e2e::XServer bare({.window_manager = false});
  std::vector<double> bare_times;
  const Subject alone{
      prog, e2e::kWindowTitle, {{"SDL_AUDIODRIVER", bench::audio_driver("dummy")}}, board_drawn};
  for (int i = 0; i < runs; ++i) bare_times.push_back(start_once(bare, alone));
  bench::print("no window manager, bus or sound server", bench::summarise(bare_times));
}
