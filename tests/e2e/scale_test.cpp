// A screen scaled to 200 %: the desktop says so in its X resources (Xft.dpi), and the board comes
// up twice as large, its tiles at twice their places, a click there heard, the captions drawn
// twice as high rather than stretched. Under Wine the scale is the prefix's LogPixels setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

using e2e::Ms;

constexpr e2e::Rgb kRed{255, 0, 0};

// The rows of the tile's interior holding the caption's text colour: its drawn height.
int caption_height(const e2e::Image& img, int left, int top, int width, int height, e2e::Rgb text) {
  std::optional<int> first, last;
  for (int y = top + 2; y < top + height - 2; ++y)
    for (int x = left + 2; x < left + width - 2; ++x)
      if (img.at(x, y) == text) {
        if (!first) first = y;
        last = y;
        break;
      }
  return first ? *last - *first + 1 : 0;
}

class Scaled : public testing::Test {
 protected:
  // The height of tile 56's caption, hovered, on a screen with these X resources; the client
  // area and whether a click at the tile's scaled centre was heard are kept.
  int run_at(const std::string& resources, int scale) {
    e2e::XServer server;
    server.set_resources(resources);
    e2e::TempDir tmp;
    const auto device = tmp.path() / "device.raw";
    e2e::App app(server, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device.string()}});
    app.wait_for_window();
    client_ = app.geometry();
    const board::Tile t = board::tiles()[56];
    const int x = scale * t.x, y = scale * t.y, w = scale * t.width, h = scale * t.height;
    app.click(x + w / 2, y + h / 2);
    app.sync(Ms(300));
    const e2e::Image img = app.capture();
    const int height = caption_height(img, x, y, w, h, kRed);  // pressed, and still under the pointer
    // Lit from edge to edge: the scaled tile is the one under the pointer.
    lit_ = img.at(x + 2, y + 2) == board::kWhite && img.at(x + w - 3, y + h - 3) == board::kWhite;
    const std::string opening = audio::recording("NUM_56").data.substr(0, 2048);
    heard_ = audio::wait_for_stream(
                 device, [&](const audio::Stream& s) { return s.find(opening).has_value(); }, Ms(10000))
                 .has_value();
    app.request_close();
    EXPECT_TRUE(app.wait_exit(Ms(10000)).exited_with(0)) << app.stderr_text();
    return height;
  }

  e2e::Rect client_;
  bool lit_ = false, heard_ = false;
};

TEST_F(Scaled, AtTwiceTheDpiTheBoardIsTwiceAsLargeAndAClickOnATileThereSpeaks) {
  if (e2e::under_wine()) GTEST_SKIP() << "Windows reads its scale from its own settings";
  const int unscaled = run_at("", 1);
  ASSERT_TRUE(heard_) << "NUM_56 was not heard at 96 DPI";
  const e2e::Rect at96 = client_;
  const int doubled = run_at("Xft.dpi:\t192\n", 2);
  EXPECT_TRUE(lit_) << "tile 56 is not lit across its scaled place";
  EXPECT_TRUE(heard_) << "a click at tile 56's scaled centre was not heard";
  EXPECT_GE(client_.width, 2 * at96.width - 6);
  EXPECT_LE(client_.width, 2 * at96.width + 6);
  EXPECT_GE(client_.height, 2 * at96.height - 6);
  EXPECT_LE(client_.height, 2 * at96.height + 30);  // the title bar is not scaled, its share is the board's
  ASSERT_GT(unscaled, 0);
  EXPECT_GE(doubled, 2 * unscaled - 2) << "caption " << doubled << " px high against " << unscaled;
  EXPECT_LE(doubled, 2 * unscaled + 2) << "caption " << doubled << " px high against " << unscaled;
}

// The prefix's screen DPI for as long as it lives, put back as it was when it goes.
class WineLogPixels {
 public:
  explicit WineLogPixels(int dpi) {
    set_ =
        e2e::wine_reg({"add", kKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  }
  ~WineLogPixels() { e2e::wine_reg({"delete", kKey, "/v", "LogPixels", "/f"}); }
  WineLogPixels(const WineLogPixels&) = delete;
  WineLogPixels& operator=(const WineLogPixels&) = delete;
  bool set() const { return set_; }

 private:
  static constexpr const char* kKey = "HKCU\\Control Panel\\Desktop";
  bool set_ = false;
};

e2e::Rect client_area_of_a_run() {
  e2e::XServer server;
  e2e::App app(server);
  app.wait_for_window();
  const e2e::Rect client = app.geometry();
  app.request_close();
  EXPECT_TRUE(app.wait_exit(Ms(10000)).exited_with(0)) << app.stderr_text();
  return client;
}

TEST(ScaledUnderWine, AtTwiceTheLogPixelsTheClientAreaIsTwiceAsLarge) {
  if (!e2e::under_wine()) GTEST_SKIP() << "LogPixels is Windows' own setting";
  const e2e::Rect at96 = client_area_of_a_run();
  e2e::Rect at192;
  {
    const WineLogPixels doubled(192);
    ASSERT_TRUE(doubled.set()) << "reg.exe could not set LogPixels";
    at192 = client_area_of_a_run();
  }
  EXPECT_GE(at192.width, 2 * at96.width - 8) << at192.width << "x" << at192.height;
  EXPECT_LE(at192.width, 2 * at96.width + 8) << at192.width << "x" << at192.height;
  EXPECT_GE(at192.height, 2 * at96.height - 8) << at192.width << "x" << at192.height;
  EXPECT_LE(at192.height, 2 * at96.height + 40) << at192.width << "x" << at192.height;
}

}  // namespace
