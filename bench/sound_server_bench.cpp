// Click to sound through a desktop's sound server: from the XTest release of button 1 over tile
// 56 to the first sample of its recording at the sink's monitor, on a private PulseAudio and a
// private PipeWire with pipewire-pulse (sound_server.h). In the same run, click by click, the
// floor: pulse_floor.c, a minimal client of the same server that writes the same recording on
// the same release with the lowest latency the server grants. Each clip is also checked for a
// gap: silence the sink inserted because the client did not keep up.
// Last, up to 24 clicks on the program alone, once the floor has gone, and 5 that each come after
// a quiet spell, when the program has let go of the server.
//   sound_server_bench PATH/TO/tallyo47 [CLICKS=24] [pulseaudio|pipewire]
#include <X11/Xlib.h>

#include <cstring>

#include "clip_finder.h"
#include "common.h"
#include "desktop.h"
#include "monitor_capture.h"
#include "window_start.h"

namespace {

using bench::Clock;
using bench::MonitorCapture;

const char* const kRecording = TALLYO_SOURCE_DIR "/resources/recordings/NUM_56.wav";

std::vector<int16_t> recording_samples() {
  const audio::Wave w = audio::load_wave(kRecording);
  std::vector<int16_t> out(w.data.size() / 2);
  std::memcpy(out.data(), w.data.data(), out.size() * 2);
  return out;
}

constexpr int kQuietSpellMs = 6000;

struct Click {
  Clock::time_point released;
  size_t from;  // the capture's index at the release
};

// Waits until what the release started has played and ended: sound, then 300 ms of silence.
bool wait_until_played(const MonitorCapture& capture, const Click& click) {
  const size_t tail = MonitorCapture::kRate * 3 / 10;
  return e2e::wait_until(
      [&] {
        const auto s = capture.samples(click.from, capture.frames());
        size_t last = 0;
        bool sound = false;
        for (size_t i = 0; i < s.size(); ++i)
          if (std::abs(s[i]) > bench::ClipFinder::kLoud) {
            sound = true;
            last = i;
          }
        return sound && s.size() > last + tail;
      },
      e2e::Ms(8000), e2e::Ms(10));
}

struct Subject {
  std::string name;
  std::function<void()> point;  // puts the pointer over what is clicked
  std::vector<Click> clicks;
};

struct Series {
  std::vector<double> latency_ms;
  int gaps = 0, lost = 0;
  double gap_ms = 0;
};

// Less than this is the correlation's own wobble of a sample or two, not an underrun, which
// inserts at least one pass of the server's mixer.
constexpr double kGapMs = 0.5;

Series analyse(const MonitorCapture& capture, const bench::ClipFinder& finder,
               const std::vector<Click>& clicks) {
  Series out;
  for (const Click& c : clicks) {
    const auto played = capture.samples(c.from, c.from + finder.size() + MonitorCapture::kRate);
    const auto found = finder.find(played);
    if (!found) {
      ++out.lost;
      continue;
    }
    const auto first = capture.time_of(static_cast<double>(c.from) + found->start);
    out.latency_ms.push_back(bench::ms_between(c.released, first));
    const double gap_ms = found->gap * 1000.0 / MonitorCapture::kRate;
    if (gap_ms >= kGapMs) {
      ++out.gaps;
      out.gap_ms += gap_ms;
    }
  }
  return out;
}

void run(bench::SoundServer::Kind kind, const std::string& prog, int clicks) {
  bench::Desktop desktop(kind);
  MonitorCapture capture(desktop.sound().address(), "bench");
  e2e::XServer& x = desktop.x();
  Display* d = x.display();

  // A quiet spell longer than the time between two of the program's clicks, short enough to
  // time the first click after one.
  e2e::App app(x, desktop.env_with({{"TALLYO_QUIET_SPELL_MS", std::to_string(kQuietSpellMs)}}), {}, prog);
  app.wait_for_window();
  const Click greeting{Clock::now(), 0};
  if (!wait_until_played(capture, greeting)) {
    const auto s = capture.samples(0, capture.frames());
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(int(v)));
    throw std::runtime_error("the greeting never played and ended; recorded " + std::to_string(s.size()) +
                             " frames, peak " + std::to_string(peak) + "; " + app.stderr_text());
  }

  e2e::TempDir tmp;
  e2e::EnvChanges floor_env = desktop.env();
  floor_env["DISPLAY"] = x.name();
  e2e::Process floor({TALLYO_PULSE_FLOOR, kRecording, "600", "40"}, floor_env, tmp.path() / "floor.out",
                     tmp.path() / "floor.err");
  Window floor_window = 0;
  e2e::wait_until(
      [&] { return (floor_window = bench::find_client(d, x.root(), floor.pid(), "pulse_floor")) != 0; },
      e2e::Ms(10000));
  if (!floor_window)
    throw std::runtime_error("the floor's window never showed: " + audio::read_all(tmp.path() / "floor.err"));
  XWindowAttributes fa{};
  e2e::wait_until([&] { return XGetWindowAttributes(d, floor_window, &fa) && fa.map_state == IsViewable; },
                  e2e::Ms(5000));
  const board::Tile& t = bench::tile(56);

  std::vector<Subject> subjects = {
      {"tallyo47",
       [&] {
         app.move_to(t.centre_x(), t.centre_y());
         app.sync();
       },
       {}},
      {"the floor (pulse_floor)",
       [&] {
         Window child = 0;
         int rx = 0, ry = 0;
         XTranslateCoordinates(d, floor_window, x.root(), fa.width / 2, fa.height / 2, &rx, &ry, &child);
         x.move_pointer(rx, ry);
         XSync(d, False);
         bench::sleep_ms(50);
       },
       {}},
  };
  // Button 1 over the subject, timed from its release; returns once the recording has played.
  auto click = [&](Subject& s) {
    s.point();
    app.press(1);
    XSync(d, False);
    app.release(1);
    XSync(d, False);
    const auto released = Clock::now();
    s.clicks.push_back({released, capture.index_at(released - std::chrono::milliseconds(5))});
    if (!wait_until_played(capture, s.clicks.back()))
      throw std::runtime_error(s.name + ": click " + std::to_string(s.clicks.size()) + " was never heard");
  };
  for (int i = 0; i < clicks; ++i)
    for (Subject& s : subjects) click(s);

  // Then the program alone: the floor's stream no longer sets how far ahead the server mixes.
  floor.kill_group();
  subjects.push_back({"tallyo47 alone, after the floor has gone", subjects[0].point, {}});
  for (int i = 0; i < std::min(clicks, 24); ++i) click(subjects.back());

  // And the first click after a quiet spell, which connects to the server anew.
  subjects.push_back({"tallyo47, first click after a quiet spell", subjects[0].point, {}});
  for (int i = 0; i < 5; ++i) {
    bench::sleep_ms(kQuietSpellMs + 2000);
    click(subjects.back());
  }

  const bench::ClipFinder finder(recording_samples());
  std::printf("%s, %d clicks each, alternating, then the program alone\n", desktop.sound().name(), clicks);
  std::vector<Series> series;
  for (const Subject& s : subjects) {
    series.push_back(analyse(capture, finder, s.clicks));
    bench::print("  " + s.name, bench::summarise(series.back().latency_ms));
    std::printf("  %-42s clips with a gap of %.1f ms or more: %d of %zu (%.1f ms in all); not found: %d\n",
                "", kGapMs, series.back().gaps, s.clicks.size(), series.back().gap_ms, series.back().lost);
  }
  std::printf("  %-42s %.2f ms\n", "tallyo47 above the floor (medians)",
              bench::summarise(series[0].latency_ms).median - bench::summarise(series[1].latency_ms).median);
  app.request_close();
  app.wait_exit(e2e::Ms(10000));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string prog = bench::program(argc, argv);
  const int clicks = bench::number(argc, argv, 24);
  const std::string only = argc > 3 ? argv[3] : "";
  std::printf(
      "sound_server_bench: button release over tile 56 -> its recording's first sample at the sink\n");
  try {
    if (only.empty() || only == "pulseaudio") run(bench::SoundServer::Kind::PulseAudio, prog, clicks);
    if (only.empty() || only == "pipewire") run(bench::SoundServer::Kind::PipeWire, prog, clicks);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_server_bench: %s\n", e.what());
    return 1;
  }
}
