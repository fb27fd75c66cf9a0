// A hundred quick toggles of full screen (fifty trips there and back), a click on tile 56 after
// each as soon as the window shows where it went: every click is heard, the program still answers, and
// resident memory stays flat (the window's buffer and the larger captions are made again, not kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "alsa_capture.h"
#include "audio.h"
#include "board.h"
#include "fit.h"
#include "harness.h"
#include "resident_memory.h"
#include "target.h"

namespace {

using e2e::Ms;
using e2e::Rect;

constexpr int kToggles = 100;
// What the second half of the toggles may add, in KiB: a full screen's window buffer here is
// 3 MiB, its captions some 100 KiB; keeping either once per trip would pass this many times over.
constexpr long kFlatKiB = 2048;

using e2e::resident_kib;

// How often the opening of a recording was started in the stream: once per click on its tile,
// each click cutting the one before short.
int starts_of(const audio::Stream& s, const std::string& opening) {
  int count = 0;
  for (auto at = s.find(opening); at; at = s.find(opening, *at + 1)) ++count;
  return count;
}

TEST(Soak, AHundredQuickFullScreenTogglesLoseNoClickAndKeepNoMemory) {
  if (auto why = e2e::why_the_program_cannot_run(e2e::program_path())) GTEST_SKIP() << *why;
  // Under qemu the release's address space gives out after some tens of trips (mmap fails inside
  // Wine, and the program cannot end cleanly); the twin runs the same code through all of them.
  if (e2e::runs_as_32_bit_windows(e2e::program_path()))
    GTEST_SKIP() << "the emulated release runs out of address space over a hundred window surfaces";
  const bool wine = e2e::under_wine();
  const e2e::WineServerOfItsOwn ownServer(e2e::program_path());
  e2e::XServer server;
  e2e::TempDir tmp;
  const std::filesystem::path disk = tmp.path() / "device.raw";
  audio::AlsaCapture capture(tmp.path());
  e2e::App app(server,
               wine ? capture.env()
                    : e2e::EnvChanges{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", disk.string()}});
  app.wait_for_window();
  const std::filesystem::path& device = wine ? capture.file() : disk;
  const Rect windowed = app.geometry();
  const Rect screen{0, 0, server.screen_width(), server.screen_height()};
  const board::Fit fit(screen.width, screen.height);
  const board::Tile& tile = board::all_tiles()[56];
  const Rect fitted = fit.tile(tile);
  const auto is = [](const Rect& a, const Rect& b) { return a.width == b.width && a.height == b.height; };

  // A device buffer's worth and more (SDL's disk driver writes 512 bytes at a time).
  const std::string opening = audio::recording("NUM_56").data.substr(0, 1024);
  std::vector<long> memory;
  int clicks = 0;
  for (int toggle = 0; toggle < kToggles; ++toggle) {
    const bool full = toggle % 2 == 0;
    // Back in its window under Wine, the window has the focus again a moment after it has its size.
    ASSERT_TRUE(app.wait_for_focus()) << "the window lost the keyboard's focus at toggle " << toggle;
    app.key("F11");
    ASSERT_TRUE(e2e::wait_until([&] { return is(app.geometry(), full ? screen : windowed); }, Ms(10000)))
        << "toggle " << toggle << " left the window " << app.geometry().width << " x "
        << app.geometry().height;
    // Settled: the window's new size reaches the program (under Wine, through its own window
    // messages) a little after the X server has it.
    ASSERT_TRUE(app.ping()) << "the program stopped answering at toggle " << toggle;
    app.sync(Ms(100));
    if (full) {
      app.click(fitted.x + fitted.width / 2, fitted.y + fitted.height / 2);
    } else {
      app.click(tile.centre_x(), tile.centre_y());
    }
    ++clicks;
    // Heard before the next toggle: clicks closer together than a sound takes to start are one
    // sound, the newest, whatever the window does.
    int heard = 0;
    audio::wait_for_stream(
        device, [&](const audio::Stream& st) { return (heard = starts_of(st, opening)) >= clicks; },
        Ms(10000));
    ASSERT_EQ(heard, clicks) << "the click after toggle " << toggle << " was not heard";
    if (toggle % 10 == 9 && toggle >= kToggles / 2) {
      ASSERT_TRUE(app.ping());
      memory.push_back(resident_kib(app.pid()));
    }
  }
  ASSERT_TRUE(app.running()) << app.stderr_text();

  ASSERT_GE(memory.size(), 2u);
  std::string samples;
  for (long kib : memory) samples.append(" ").append(std::to_string(kib));
  std::cout << "anonymous resident memory over the second half (KiB):" << samples << "\n";
  EXPECT_LE(memory.back() - memory.front(), kFlatKiB) << "memory grows with the toggles:" << samples;

  app.request_close();
  EXPECT_TRUE(app.wait_exit(Ms(20000)).exited_with(0)) << app.stderr_text();
}

}  // namespace
