// Click-to-sound latency: from the XTest release of button 1 over tile 56 to the first
// non-silent sample appearing in SDL's disk-audio file, the file polled about every millisecond.
// Each click waits for the previous recording to end, so its first sound is unambiguous. Measured
// on the plain board, then in the same run on the board practising 0 to 10, where 56 is a wrong
// answer that says itself: an answer's result.
#include <X11/Xlib.h>
#include <sys/stat.h>

#include "common.h"

namespace {

struct Growth {
  bench::Clock::time_point at;
  size_t size;
};

size_t bytes_in(const std::filesystem::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// One board's clicks, measured and printed; false when one went unheard. In practice each click
// waits for the question after the reply too, through a quiet longer than the pause before it.
bool measure(const std::string& prog, int clicks, bool practice) {
  const std::vector<std::string> args =
      practice ? std::vector<std::string>{"--practice=0-10"} : std::vector<std::string>{};
  const double quiet = practice ? 1.5 : 0.3;
  e2e::XServer server;
  e2e::TempDir tmp;
  const auto file = tmp.path() / "device.raw";
  e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}}, args, prog);
  app.wait_for_window();
  if (!bench::wait_for_quiet_after_sound(file, quiet)) {
    std::cerr << "the greeting never played and ended\n" << app.stderr_text();
    return false;
  }
  const board::Tile& t = bench::tile(56);
  app.move_to(t.centre_x(), t.centre_y());
  app.sync();

  std::vector<Growth> growth;  // every change of file size seen while polling
  std::vector<double> seen_ms;
  std::vector<std::pair<double, size_t>> unbuffered;  // per click: seen_ms, bytes flushed past the sample
  std::map<size_t, int> steps;                        // how much the file grows at a time
  for (int i = 0; i < clicks; ++i) {
    audio::Stream before = audio::Stream::from_file(file);
    size_t scanned = before.size() - before.size() % audio::kFrameBytes;
    app.press(1);
    XSync(server.display(), False);
    app.release(1);
    XSync(server.display(), False);
    const auto released = bench::Clock::now();

    std::optional<size_t> first;
    size_t last_size = before.size();
    while (!first && bench::ms_between(released, bench::Clock::now()) < 5000) {
      size_t size = bytes_in(file);
      if (size != last_size) {
        growth.push_back({bench::Clock::now(), size});
        steps[size - last_size]++;
        last_size = size;
        audio::Stream s = audio::Stream::from_file(file);
        first = s.first_sound(scanned);
        scanned = s.size() - s.size() % audio::kFrameBytes;
        if (first) {
          seen_ms.push_back(bench::ms_between(released, growth.back().at));
          unbuffered.push_back({seen_ms.back(), size - *first});
        }
      }
      bench::sleep_ms(1);
    }
    if (!first) {
      std::cerr << "click " << i << ": no sound within 5 s\n" << app.stderr_text();
      return false;
    }
    if (!bench::wait_for_quiet_after_sound(file, quiet)) {
      std::cerr << "click " << i << ": the recording never ended\n";
      return false;
    }
  }
  app.request_close();
  app.wait_exit(e2e::Ms(10000));

  // When the driver handed the sample to the file: the flush just seen came (size - first)
  // bytes of stream after it, and the driver writes the stream at the rate the file grew.
  const double bytes_per_ms = growth.size() > 1 ? (growth.back().size - growth.front().size) /
                                                      bench::ms_between(growth.front().at, growth.back().at)
                                                : audio::kDeviceRate * audio::kFrameBytes / 1000.0;
  std::vector<double> written_ms;
  for (auto [seen, ahead] : unbuffered) written_ms.push_back(seen - ahead / bytes_per_ms);

  size_t common_step = 0;
  int most = 0;
  for (auto [step, n] : steps)
    if (n > most) {
      most = n;
      common_step = step;
    }
  const char* delay = std::getenv("SDL_DISKAUDIODELAY");
  std::printf("click_sound_bench: button release over tile 56 -> first non-silent sample, %d clicks, %s\n",
              clicks, practice ? "practising 0-10 (56 a wrong answer, saying itself)" : "the plain board");
  std::printf(
      "disk driver: 256-frame buffers (11.6 ms), SDL_DISKAUDIODELAY=%s; the file grew mostly by %zu "
      "bytes (%.1f ms of sound) at a time, at %.1f%% of real time\n",
      delay ? delay : "(default)", common_step, audio::seconds_of(common_step) * 1000.0,
      100.0 * bytes_per_ms / (audio::kDeviceRate * audio::kFrameBytes / 1000.0));
  bench::print("seen in the file (what was measured)", bench::summarise(seen_ms));
  bench::print("handed to the file (estimate, less buffering)", bench::summarise(written_ms));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int clicks = bench::number(argc, argv, 15);
  if (!measure(prog, clicks, false)) return 1;
  return measure(prog, clicks, true) ? 0 : 1;
}
