// Private memory (Private_Clean + Private_Dirty from /proc/PID/smaps_rollup): after start, and
// after clicking every number tile 0-111 once, twice over. A second pass that grows like the
// first points at a leak; one that does not is warm-up (fonts, caches, audio buffers).
#include "common.h"

namespace {

struct Memory {
  long private_kb = 0, rss_kb = 0;
};

Memory memory(pid_t pid) {
  std::string r = bench::read_text("/proc/" + std::to_string(pid) + "/smaps_rollup");
  return {bench::field(r, "Private_Clean") + bench::field(r, "Private_Dirty"), bench::field(r, "Rss")};
}

void print(const char* when, Memory m, Memory base) {
  std::printf("%-34s private %6ld kB (%+5ld)   rss %6ld kB (%+5ld)\n", when, m.private_kb,
              m.private_kb - base.private_kb, m.rss_kb, m.rss_kb - base.rss_kb);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int gap_ms = bench::number(argc, argv, 60);
  const std::string driver = bench::audio_driver("dummy");
  e2e::XServer server;
  e2e::TempDir tmp;
  e2e::App app(server,
               {{"SDL_AUDIODRIVER", driver}, {"SDL_DISKAUDIOFILE", (tmp.path() / "device.raw").string()}}, {},
               prog);
  app.wait_for_window();
  bench::sleep_ms(2500);  // past the greeting
  const Memory start = memory(app.pid());

  std::printf("memory_bench: SDL_AUDIODRIVER=%s, %d ms between clicks\n", driver.c_str(), gap_ms);
  print("after start", start, start);
  Memory prev = start;
  for (int pass = 1; pass <= 2; ++pass) {
    for (int i = 0; i <= 111; ++i) {
      const board::Tile& t = bench::tile(i);
      app.click(t.centre_x(), t.centre_y());
      bench::sleep_ms(gap_ms);
    }
    bench::sleep_ms(1500);  // the last recording ends
    Memory now = memory(app.pid());
    std::string label = "after clicking 0-111, pass " + std::to_string(pass);
    print(label.c_str(), now, start);
    std::printf("%-34s private %+6ld kB\n", "  this pass alone", now.private_kb - prev.private_kb);
    prev = now;
  }
  app.request_close();
  e2e::ExitStatus st = app.wait_exit(e2e::Ms(10000));
  if (!st.exited_with(0)) std::printf("note: the program ended with %s\n", st.describe().c_str());
}
