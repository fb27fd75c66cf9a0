// The board as first shown: the start picture on captionless, bevelled tiles on navy.
// Checked with and without a window manager, since the frame must not change the client.
#include <gtest/gtest.h>

#include <sstream>

#include "board.h"
#include "failure_image.h"
#include "harness.h"

namespace {

using board::Tile;
using e2e::Rgb;

// Collects differences and prints the first few, so one failure shows the pattern.
class Mismatches {
 public:
  void add(const std::string& what) {
    if (count_++ < 25) text_ << "\n  " << what;
  }
  bool empty() const { return count_ == 0; }
  std::string report() const {
    std::ostringstream s;
    s << count_ << " mismatch(es):" << text_.str();
    if (count_ > 25) s << "\n  ...";
    return s.str();
  }

 private:
  int count_ = 0;
  std::ostringstream text_;
};

std::string at(int x, int y) {
  std::string out = "(";  // not "(" + a temporary, on which GCC 12 at -O3 warns falsely
  out += std::to_string(x) + "," + std::to_string(y) + ")";
  return out;
}

class StartPicture : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<e2e::XServer>(e2e::XServer::Options{.window_manager = GetParam()});
    app_ = std::make_unique<e2e::App>(*server_);
    app_->wait_for_window();
    image_ = app_->capture();
    ASSERT_GE(image_.width(), board::kRight + 5) << "client too narrow for the board";
    ASSERT_GE(image_.height(), board::kBottom + 5) << "client too short for the board";
  }

  void TearDown() override { e2e::save_image_if_failed(image_, "client image"); }

  std::unique_ptr<e2e::XServer> server_;
  std::unique_ptr<e2e::App> app_;
  e2e::Image image_;
  const std::vector<Tile> tiles_ = board::tiles();
};

TEST_P(StartPicture, TileCentresShowThePicture) {
  Mismatches bad;
  for (const Tile& t : tiles_) {
    Rgb want = board::start_colour(t), seen = image_.at(t.centre_x(), t.centre_y());
    if (seen != want)
      bad.add("tile " + std::to_string(t.index) + " centre " + at(t.centre_x(), t.centre_y()) +
              ": expected " + e2e::to_string(want) + ", seen " + e2e::to_string(seen));
  }
  EXPECT_TRUE(bad.empty()) << bad.report();
}

// Anything drawn inside a tile (a caption, a stray glyph) breaks its uniform colour.
TEST_P(StartPicture, TileInteriorsCarryNoCaption) {
  Mismatches bad;
  for (const Tile& t : tiles_) {
    Rgb want = board::start_colour(t);
    int wrong = 0, fx = 0, fy = 0;
    Rgb first;
    for (int y = t.y + 1; y < t.y + t.height - 1; ++y)
      for (int x = t.x + 1; x < t.x + t.width - 1; ++x)
        if (Rgb c = image_.at(x, y); c != want && wrong++ == 0) {
          fx = x;
          fy = y;
          first = c;
        }
    if (wrong)
      bad.add("tile " + std::to_string(t.index) + ": " + std::to_string(wrong) + " interior pixel(s) not " +
              e2e::to_string(want) + ", first " + at(fx, fy) + " = " + e2e::to_string(first));
  }
  EXPECT_TRUE(bad.empty()) << bad.report();
}

// Top row and left column highlight, bottom row and right column shadow. The two
// corners where a highlight edge meets a shadow edge are left open.
TEST_P(StartPicture, EveryTileHasARaisedBevel) {
  Mismatches bad;
  for (const Tile& t : tiles_) {
    const int left = t.x, top = t.y, right = t.x + t.width - 1, bottom = t.y + t.height - 1;
    auto check = [&](int x, int y, Rgb want, const char* edge) {
      if (Rgb c = image_.at(x, y); c != want)
        bad.add("tile " + std::to_string(t.index) + " " + edge + " " + at(x, y) + ": expected " +
                e2e::to_string(want) + ", seen " + e2e::to_string(c));
    };
    for (int x = left; x < right; ++x) check(x, top, board::kHighlight, "top");
    for (int y = top; y < bottom; ++y) check(left, y, board::kHighlight, "left");
    for (int x = left + 1; x <= right; ++x) check(x, bottom, board::kShadow, "bottom");
    for (int y = top + 1; y <= bottom; ++y) check(right, y, board::kShadow, "right");
  }
  EXPECT_TRUE(bad.empty()) << bad.report();
}

// Gaps between tiles, the margin, and all of the client right of and below the board.
TEST_P(StartPicture, EverythingOffTheTilesIsNavy) {
  std::vector<bool> on_tile(static_cast<size_t>(image_.width()) * image_.height(), false);
  for (const Tile& t : tiles_)
    for (int y = t.y; y < t.y + t.height; ++y)
      for (int x = t.x; x < t.x + t.width; ++x) on_tile[static_cast<size_t>(y) * image_.width() + x] = true;
  Mismatches bad;
  for (int y = 0; y < image_.height(); ++y)
    for (int x = 0; x < image_.width(); ++x)
      if (!on_tile[static_cast<size_t>(y) * image_.width() + x])
        if (Rgb c = image_.at(x, y); c != board::kNavy) bad.add(at(x, y) + " = " + e2e::to_string(c));
  EXPECT_TRUE(bad.empty()) << bad.report();
}

INSTANTIATE_TEST_SUITE_P(Board, StartPicture, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

}  // namespace
