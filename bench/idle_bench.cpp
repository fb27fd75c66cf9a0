// Idle cost: with the greeting over and nothing touched, the program's CPU time (utime+stime
// of all threads) and its context switches over a stretch of seconds, on a desktop-like set-up
// (openbox, a session bus, a sound server), once for each audio driver: ALSA (no card here),
// the sound server, and SDL's disk driver; each twice: while the sound device is still held
// after the greeting, and once the quiet spell (30 s) has let it go. Then with the sound server
// on a desktop that also runs an accessibility bus, with a client of it listening for events
// as a screen reader does. Last, the board practising (disk driver), once its question has
// repeated the two times it may and the board waits, silent, for an answer: it should wake no more
// than the plain board.
#include <algorithm>

#include "common.h"
#include "desktop.h"
#include "idle_report.h"

namespace {

void report(pid_t pid, const std::string& driver, const char* phase, int seconds) {
  char label[64];
  std::snprintf(label, sizeof label, "SDL_AUDIODRIVER=%-6s %-13s", driver.c_str(), phase);
  bench::idle_report(pid, label, seconds);
}

void measure(const std::string& prog, const std::string& driver, int seconds, bool reader = false) {
  bench::Desktop desktop(bench::SoundServer::Kind::PulseAudio,
                         reader ? bench::Desktop::Accessibility::Bus : bench::Desktop::Accessibility::Absent);
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(desktop.x(),
               desktop.env_with({{"SDL_AUDIODRIVER", driver}, {"SDL_DISKAUDIOFILE", file.string()}}), {},
               prog);
  app.wait_for_window();
  std::unique_ptr<e2e::Process> listener;
  if (reader) {
    const auto heard = tmp.path() / "heard";
    listener = a11y::listen(desktop.env_with({{"DISPLAY", desktop.x().name()}, {"GSETTINGS_BACKEND", "memory"}}),
                            heard);
    if (!e2e::wait_until([&] { return bench::read_text(heard.string()).find("ready") != std::string::npos; },
                         e2e::Ms(15000))) {
      std::fprintf(stderr, "idle_bench: the accessibility client did not start\n");
      std::exit(1);
    }
  }
  const std::string label = reader ? driver + ", a reader" : driver;
  // Only the disk driver leaves a trace to wait on; the greeting lasts about 1.2 s.
  if (driver == "disk")
    bench::wait_for_quiet_after_sound(file);
  else
    bench::sleep_ms(2500);

  const pid_t pid = app.pid();
  report(pid, label, "device held", seconds);
  // The device is let go 30 s after the greeting ends; the first stretch took `seconds`.
  bench::sleep_ms(std::max(0, 31 - seconds) * 1000.0);
  report(pid, label, "device let go", seconds);
  app.request_close();
  app.wait_exit(e2e::Ms(10000));
}

// Practising 0 to 10: the greeting, the question after it and its two repeats, seven seconds of
// silence apart, take about 20 s; the device is let go a second after (a short quiet spell).
void measure_practising(const std::string& prog, int seconds) {
  bench::Desktop desktop(bench::SoundServer::Kind::PulseAudio, bench::Desktop::Accessibility::Absent);
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(desktop.x(),
               desktop.env_with({{"SDL_AUDIODRIVER", "disk"},
                                 {"SDL_DISKAUDIOFILE", file.string()},
                                 {"TALLYO_QUIET_SPELL_MS", "1000"}}),
               {"--practice=0-10"}, prog);
  app.wait_for_window();
  bench::sleep_ms(24000);
  report(app.pid(), "disk, practising", "repeats over", seconds);
  app.request_close();
  app.wait_exit(e2e::Ms(10000));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int seconds = bench::number(argc, argv, 10);
  std::printf(
      "idle_bench: %d s idle after the greeting, desktop set-up, pointer off the window (CPU ticks are %ld "
      "Hz)\n",
      seconds, sysconf(_SC_CLK_TCK));
  for (const char* driver : {"alsa", "pulseaudio", "disk"}) measure(prog, driver, seconds);
  measure(prog, "pulseaudio", seconds, true);
  measure_practising(prog, seconds);
}
