// Buttons held while the pointer leaves the window and comes back, released inside or outside,
// with the focus following the mouse or the program paused on the way: whatever became of the
// presses and releases before, the next click on a tile speaks its number.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <ostream>
#include <utility>

#include "audio.h"
#include "board.h"
#include "harness.h"

namespace {

using e2e::Ms;

class HeldButtons;

struct Scene {
  const char* name;
  std::function<void(HeldButtons&)> play;
  friend void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }
};

class HeldButtons : public testing::TestWithParam<Scene> {
 public:
  void SetUp() override {
    app_.wait_for_window();
    client_ = app_.geometry();
    // With no window manager the program keeps the focus on its window; a desktop whose focus
    // follows the mouse gives it to whatever window the pointer is over.
    server_.focus_follows_pointer();
  }

  void press(int button) {
    app_.press(button);
    settle();
  }
  void release(int button) {
    app_.release(button);
    settle();
  }
  void on_margin() {
    app_.move_to(1, 1);
    settle();
  }
  void on_tile(int index) {
    app_.move_to(tiles_[index].centre_x(), tiles_[index].centre_y());
    settle();
  }
  void outside() {
    server_.move_pointer(client_.x + client_.width + 40, client_.y + client_.height / 2);
    settle();
  }
  void pause() { paused_ = kill(app_.pid(), SIGSTOP) == 0; }
  void resume() {
    if (!std::exchange(paused_, false)) return;
    kill(app_.pid(), SIGCONT);
    settle();
  }

  // Each step read by the program before the next, unless it is paused.
  void settle() {
    if (!paused_ && !app_.ping()) ADD_FAILURE() << "the program stopped answering";
  }

  bool speaks_after_click_on(int index) {
    on_tile(index);
    app_.sync(Ms(0));
    app_.click(tiles_[index].centre_x(), tiles_[index].centre_y());
    const std::string opening = audio::recording("NUM_" + std::to_string(index)).data.substr(0, 2048);
    return audio::wait_for_stream(
               device_, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, Ms(5000))
        .has_value();
  }

  e2e::XServer server_{{.window_manager = false}};
  e2e::TempDir tmp_;
  const std::filesystem::path device_ = tmp_.path() / "device.raw";
  e2e::App app_{server_, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device_.string()}}};
  const std::vector<board::Tile> tiles_ = board::tiles();
  e2e::Rect client_;
  bool paused_ = false;
};

TEST_P(HeldButtons, TheNextClickOnATileSpeaks) {
  GetParam().play(*this);
  resume();
  EXPECT_TRUE(speaks_after_click_on(56)) << "NUM_56 was not heard\n" << app_.stderr_text();
  app_.request_close();
  EXPECT_TRUE(app_.wait_exit(Ms(10000)).exited_with(0)) << app_.stderr_text();
}

const Scene kScenes[] = {
    {"LeftFromTheMarginTheOthersOnATileLeftLetGoOutside",
     [](HeldButtons& h) {
       h.on_margin(), h.press(1);
       h.on_tile(40), h.press(3), h.press(2);
       h.outside(), h.on_tile(41);
       h.release(3), h.release(2);
       h.outside(), h.release(1);
     }},
    {"LeftFromATileOutAndBackWhilePausedThenLetGoOutside",
     [](HeldButtons& h) {
       h.on_tile(40), h.press(1);
       h.pause();
       h.outside(), h.on_tile(41);
       h.resume();
       h.outside(), h.release(1);
     }},
    {"LeftFromATileLetGoOutside",
     [](HeldButtons& h) {
       h.on_tile(40), h.press(1);
       h.outside(), h.release(1);
     }},
    {"LeftFromATileTheOthersComingAndGoingOutside",
     [](HeldButtons& h) {
       h.on_tile(40), h.press(1);
       h.outside(), h.press(3), h.press(2), h.release(1);
       h.on_tile(41), h.release(2);
       h.outside(), h.release(3);
     }},
};

INSTANTIATE_TEST_SUITE_P(Board, HeldButtons, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace
