// A few thousand seeded random mouse actions over the tiles, the gaps, the edges and outside the
// window: moves, presses and releases of buttons 1-3, clicks, bursts of clicks faster than any
// recording, drag-outs. Afterwards the program still answers, no tile but the one under the
// pointer is lit or red, the last click's recording is the one playing, and resident memory
// has stayed flat. E2E_SOAK_SEED=N runs seed N instead of the suite's own; the seed is printed.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio.h"
#include "board.h"
#include "failure_image.h"
#include "harness.h"
#include "resident_memory.h"
#include "stand_in_xdg_open.h"
#include "tile_look.h"

namespace {

using board::Tile;
using e2e::Ms;

constexpr int kActions = 3000;
// A person's hand waits for the screen now and then: the driver lets the program read what it
// was sent every few actions, so no queue grows with the speed of the machine.
constexpr int kActionsPerPing = 4;
// Memory is read this often, always with the program caught up.
constexpr int kActionsPerSample = 100;
// Once everything the program keeps is made, the second half of the run may add no more than
// this. A thousand actions hold about 400 clicks, so an object of a quarter KiB kept per click
// exceeds it, and a caption or a sound stream kept each time many times over. With nothing kept,
// the plain build adds under 10; AddressSanitizer's allocator up to about 45, as the sound
// streams' buffers, made on the audio thread and freed on the main one, spread over more of it.
constexpr double kFlatKiBPerThousand = 96;

using e2e::resident_kib;

struct MemorySample {
  int actions = 0;
  long kib = 0;
};

// The least-squares slope of memory over actions, in KiB per thousand actions.
double kib_per_thousand(const std::vector<MemorySample>& samples) {
  const double n = static_cast<double>(samples.size());
  double mean_x = 0, mean_y = 0;
  for (const MemorySample& s : samples) {
    mean_x += s.actions / n;
    mean_y += static_cast<double>(s.kib) / n;
  }
  double sxy = 0, sxx = 0;
  for (const MemorySample& s : samples) {
    sxy += (s.actions - mean_x) * (static_cast<double>(s.kib) - mean_y);
    sxx += (s.actions - mean_x) * (s.actions - mean_x);
  }
  return sxx > 0 ? 1000 * sxy / sxx : 0;
}

std::string describe(const std::vector<MemorySample>& samples) {
  std::ostringstream out;
  for (const MemorySample& s : samples) out << " " << s.actions << ":" << s.kib;
  return out.str();
}

// The suite runs the same actions every time, so that a failure in it is a fault to look at,
// never the luck of the draw; E2E_SOAK_SEED=random draws a new run, which prints its seed.
constexpr unsigned kSuiteSeed = 20261216;

unsigned seed_of_run() {
  const char* s = std::getenv("E2E_SOAK_SEED");
  if (!s) return kSuiteSeed;
  if (std::string(s) == "random") return std::random_device{}();
  return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
}

// The last place where the whole recording lies in the stream.
std::optional<size_t> last_find(const audio::Stream& s, const std::string& data) {
  std::optional<size_t> last;
  for (auto at = s.find(data); at; at = s.find(data, *at + 1)) last = at;
  return last;
}

class Soak : public testing::Test {
 protected:
  Soak() : rng_(seed_) {}

  void SetUp() override {
    std::cout << "E2E_SOAK_SEED=" << seed_ << "\n";
    app_.wait_for_window();
    client_ = app_.geometry();
  }
  void TearDown() override { e2e::save_image_if_failed(last_, "last client image"); }

  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
  const Tile& any_tile() { return tiles_[pick(static_cast<int>(tiles_.size()))]; }

  // Somewhere on a tile, in a gap, on the window's edge or off the window.
  void move_somewhere() {
    const Tile& t = any_tile();
    switch (pick(5)) {
      case 0: app_.move_to(t.centre_x(), t.centre_y()); break;
      case 1: app_.move_to(pick(2) ? t.x : t.x + t.width - 1, t.y + pick(t.height)); break;
      case 2: app_.move_to(t.x + t.width, t.y + pick(t.height + 1)); break;  // the gap beside it
      case 3: app_.move_to(pick(2) ? 0 : client_.width - 1, pick(client_.height)); break;
      default:
        server_.move_pointer(client_.x + client_.width + 1 + pick(50), client_.y + pick(client_.height));
        break;
    }
  }

  void press(int button) {
    app_.press(button);
    down_[button - 1] = true;
  }
  void release(int button) {
    app_.release(button);
    down_[button - 1] = false;
  }
  void click_on(const Tile& t) {
    app_.move_to(t.centre_x(), t.centre_y());
    press(1);
    release(1);
  }

  void one_action() {
    const int roll = pick(100);
    const int button = 1 + pick(3);
    if (roll < 45) {
      move_somewhere();
    } else if (roll < 60) {
      if (!down_[button - 1]) press(button);
    } else if (roll < 75) {
      if (down_[button - 1]) release(button);
    } else if (roll < 90) {
      if (!down_[0]) click_on(any_tile());
    } else if (roll < 95) {
      // A burst: clicks on tile after tile, each cutting the one before short.
      for (int i = 0; i < 5 && !down_[0]; ++i) click_on(any_tile());
    } else if (!down_[0]) {
      // A drag out of the window, other buttons perhaps coming and going on the way.
      const Tile& t = any_tile();
      app_.move_to(t.centre_x(), t.centre_y());
      press(1);
      move_somewhere();
      server_.move_pointer(client_.x - 5, client_.y + client_.height + 5);
      release(1);
    }
    if (pick(10) == 0) std::this_thread::sleep_for(Ms(pick(30)));
  }

  // Waits until the tile shows text of one colour on another: it has been painted so.
  void wait_for_look(const Tile& t, e2e::Rgb bg, e2e::Rgb fg) {
    if (!e2e::wait_until([&] { return look::mismatch(app_.capture(), t, bg, fg).empty(); }, Ms(5000), Ms(5)))
      throw std::runtime_error("warm-up: " + look::mismatch(app_.capture(), t, bg, fg));
  }

  // Every caption painted in each colour it can have, and every recording started, each step
  // seen on the screen before the next: what the program keeps for them (rendered captions, the
  // open device, the recordings' pages) is there before memory is first measured.
  void warm_up() {
    for (const Tile& t : tiles_) {
      app_.move_to(t.centre_x(), t.centre_y());
      wait_for_look(t, board::kWhite, board::kNavy);
      press(3);
      wait_for_look(t, board::kWhite, look::kRed);
      release(3);
      click_on(t);
      ASSERT_TRUE(app_.ping()) << "the program stopped answering in the warm-up";
    }
    app_.move_to(tiles_[0].x + tiles_[0].width, tiles_[0].y + tiles_[0].height);
    app_.sync(Ms(300), Ms(10000));
  }

  void release_all() {
    for (int b = 1; b <= 3; ++b)
      if (down_[b - 1]) release(b);
  }

  // Every tile navy with white text, but `lit` white with red text.
  std::string board_mismatches(const e2e::Image& img, int lit) const {
    std::ostringstream out;
    int bad = 0;
    for (const Tile& t : tiles_) {
      std::string m = t.index == lit ? look::mismatch(img, t, board::kWhite, look::kRed)
                                     : look::mismatch(img, t, board::kNavy, board::kWhite);
      if (!m.empty() && bad++ < 12) out << "\n  " << m;
    }
    if (bad > 12) out << "\n  ... " << bad << " tiles in all";
    return out.str();
  }

  const unsigned seed_ = seed_of_run();
  std::mt19937 rng_;
  // No window manager: a press off the window would open its menus, which take the pointer.
  e2e::XServer server_{{.window_manager = false}};
  e2e::TempDir tmp_;
  e2e::StandInXdgOpen xdg_open_{tmp_.path()};
  const std::filesystem::path device_ = tmp_.path() / "device.raw";
  e2e::App app_{server_,
                {{"SDL_AUDIODRIVER", "disk"},
                 {"SDL_DISKAUDIOFILE", device_.string()},
                 {"PATH", xdg_open_.path_first()}}};
  const std::vector<Tile> tiles_ = board::tiles();
  e2e::Rect client_;
  std::array<bool, 3> down_{};
  e2e::Image last_;
};

TEST_F(Soak, ThousandsOfRandomActionsLeaveTheBoardRightTheLastSoundPlayingAndMemoryFlat) {
  ASSERT_NO_FATAL_FAILURE(warm_up());
  std::vector<MemorySample> second_half;
  for (int i = 1; i <= kActions; ++i) {
    one_action();
    if (i % kActionsPerPing == 0) {
      ASSERT_TRUE(app_.ping()) << "the program stopped answering";
    }
    if (i % kActionsPerSample == 0 && i >= kActions / 2) second_half.push_back({i, resident_kib(app_.pid())});
  }
  release_all();
  ASSERT_TRUE(app_.running()) << "the program ended during the soak:\n" << app_.stderr_text();

  // The last click, on a number whose recording plays unconverted, so its bytes can be found.
  const Tile* last = nullptr;
  audio::Wave wave;
  while (!last) {
    const Tile& t = tiles_[pick(board::kTileCount - 1)];
    wave = audio::recording("NUM_" + std::to_string(t.index));
    if (wave.rate == audio::kDeviceRate) last = &t;
  }
  app_.sync(Ms(300), Ms(10000));
  click_on(*last);
  EXPECT_TRUE(app_.sync(Ms(300), Ms(10000))) << "the window kept changing after the last click";
  last_ = app_.capture();
  EXPECT_EQ(board_mismatches(last_, last->index), "") << "pointer on tile " << last->index;

  const double slope = kib_per_thousand(second_half);
  std::cout << "anonymous resident memory (actions:KiB):" << describe(second_half) << "\n"
            << "second half: " << slope << " KiB per thousand actions\n";
  EXPECT_LE(slope, kFlatKiBPerThousand) << "resident memory still grows:" << describe(second_half);

  const auto stream = audio::wait_for_stream(
      device_,
      [&](const audio::Stream& s) {
        const auto at = last_find(s, wave.data);
        return at && audio::sound_then_silence(s, *at, 0.3) && *s.last_sound(*at) < *at + wave.data.size();
      },
      Ms(15000));
  EXPECT_TRUE(stream.has_value()) << "NUM_" << last->index << " was not the last sound, played whole";

  // The program still answers: off the tiles the lit one goes back to navy.
  app_.move_to(last->x + last->width, last->y + last->height);
  EXPECT_TRUE(app_.wait_for_pixel_change(last->centre_x(), last->y + 2, board::kWhite, Ms(5000)));
  app_.request_close();
  EXPECT_TRUE(app_.wait_exit(Ms(10000)).exited_with(0)) << app_.stderr_text();
}

}  // namespace
