// The board under the mouse: the first movement over a tile captions every tile, the tile
// under the pointer lights up, a pressed tile shows red text, and the picture never returns.
#include <gtest/gtest.h>

#include <sstream>

#include "board.h"
#include "failure_image.h"
#include "harness.h"
#include "tile_look.h"

namespace {

using board::all_tiles;
using board::kNavy;
using board::kWhite;
using board::Tile;
using e2e::Rgb;

class Board : public testing::Test {
 protected:
  void start(bool window_manager = true) {
    server_ = std::make_unique<e2e::XServer>(e2e::XServer::Options{.window_manager = window_manager});
    app_ = std::make_unique<e2e::App>(*server_);
    app_->wait_for_window();
  }

  // Moves there and waits for the window to settle; the image it then shows.
  e2e::Image move_and_look(int x, int y) {
    app_->move_to(x, y);
    EXPECT_TRUE(app_->sync()) << "the window kept changing after a move to (" << x << "," << y << ")";
    return keep(app_->capture());
  }
  e2e::Image keep(e2e::Image img) {
    last_ = img;
    return img;
  }

  // Every tile navy with white text, except `lit` (if any), white with `lit_text` text.
  std::string board_mismatches(const e2e::Image& img, int lit = -1, Rgb lit_text = kNavy) {
    std::ostringstream out;
    int bad = 0;
    for (const Tile& t : all_tiles()) {
      std::string m =
          t.index == lit ? look::mismatch(img, t, kWhite, lit_text) : look::mismatch(img, t, kNavy, kWhite);
      if (!m.empty() && bad++ < 12) out << "\n  " << m;
    }
    if (bad > 12) out << "\n  ... " << bad << " tiles in all";
    return out.str();
  }

  void TearDown() override { e2e::save_image_if_failed(last_, "last client image"); }

  std::unique_ptr<e2e::XServer> server_;
  std::unique_ptr<e2e::App> app_;
  e2e::Image last_;
};

// Gaps between tiles, the margins and the area right of and below the board.
TEST_F(Board, MovementOffTheTilesChangesNothing) {
  start();
  const e2e::Image before = keep(app_->capture());
  const Tile& t0 = all_tiles()[0];
  const Tile& t56 = all_tiles()[56];
  const std::pair<int, int> off_tiles[] = {
      {2, 2},                                     // top-left margin
      {t56.x + t56.width, t56.centre_y()},        // gap right of 56
      {t56.centre_x(), t56.y + t56.height},       // gap below 56
      {t0.x + t0.width, t0.y + t0.height},        // gap corner
      {board::kRight + 2, 100},                   // right margin
      {200, board::kBottom + 2},                  // bottom margin
      {before.width() - 1, before.height() - 1},  // far corner
  };
  for (auto [x, y] : off_tiles) {
    e2e::Image now = move_and_look(x, y);
    ASSERT_TRUE(now == before) << "the window changed after the pointer moved to (" << x << "," << y
                               << "), off every tile";
  }
  // The same pointer, moved onto a tile, does change it: the moves above really happened.
  e2e::Image on_tile = move_and_look(t56.centre_x(), t56.centre_y());
  EXPECT_FALSE(on_tile == before) << "moving onto tile 56 changed nothing either";
}

// The hand over any tile, the arrow in the gaps and margins; back and forth, as a child's
// pointer wanders.
TEST_F(Board, TheHandShowsOverTilesAndTheArrowOffThem) {
  start();
  const Tile& t0 = all_tiles()[0];
  const Tile& t56 = all_tiles()[56];
  const Tile& t112 = all_tiles()[112];
  const struct {
    int x, y;
    const char* cursor;
  } steps[] = {
      {t56.centre_x(), t56.centre_y(), "hand2"},
      {t56.x + t56.width, t56.centre_y(), "left_ptr"},  // the gap right of 56
      {t0.x + 1, t0.y + 1, "hand2"},
      {board::kRight + 2, 100, "left_ptr"},  // the right margin
      {t112.centre_x(), t112.centre_y(), "hand2"},
  };
  for (const auto& step : steps) {
    move_and_look(step.x, step.y);
    EXPECT_EQ(server_->cursor_name(), step.cursor) << "pointer at (" << step.x << "," << step.y << ")";
  }
}

struct FirstMove {
  const char* name;
  int tile;
  bool window_manager;
};
void PrintTo(const FirstMove& m, std::ostream* os) {
  *os << "tile " << m.tile << (m.window_manager ? ", openbox" : ", no window manager");
}

class FirstMovement : public Board, public testing::WithParamInterface<FirstMove> {};

// Whatever colour the tile had in the picture, and wherever on it the pointer lands.
TEST_P(FirstMovement, CaptionsEveryTileAndLightsTheOneUnderThePointer) {
  start(GetParam().window_manager);
  const Tile& t = all_tiles()[GetParam().tile];
  const int points[][2] = {
      {t.x + 2, t.y + 2}, {t.centre_x(), t.centre_y()}, {t.x + t.width - 3, t.y + t.height - 3}};
  e2e::Image img;
  for (const auto& p : points) {
    img = move_and_look(p[0], p[1]);
    EXPECT_EQ(board_mismatches(img, t.index), "") << "pointer at (" << p[0] << "," << p[1] << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Board, FirstMovement,
                         testing::Values(FirstMove{"NavyPictureTile0", 0, true},
                                         FirstMove{"WhitePictureTile2", 2, true},
                                         FirstMove{"WideHomeTile112", 112, true},
                                         FirstMove{"Tile56WithoutWindowManager", 56, false}),
                         [](const testing::TestParamInfo<FirstMove>& p) { return p.param.name; });

// The captions' text extents, one tile against another: a two-digit caption is wider than a
// digit and narrower than "100", an ordinal wider than its digit. A caption shifted to the
// wrong tile or missing its suffix breaks one of these.
TEST_F(Board, CaptionsAreAsWideAsTheirText) {
  start();
  const Tile& first = all_tiles()[0];
  e2e::Image img = move_and_look(first.centre_x(), first.centre_y());
  img = move_and_look(first.x + first.width, first.y + first.height);  // a gap: no tile lit
  ASSERT_EQ(board_mismatches(img), "");

  auto text_width = [&](const Tile& t) {
    int left = t.x + t.width, right = t.x - 1;
    for (int y = t.y + 1; y < t.y + t.height - 1; ++y)
      for (int x = t.x + 1; x < t.x + t.width - 1; ++x)
        if (img.at(x, y) != kNavy) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  };
  std::vector<int> w;
  for (const Tile& t : all_tiles()) w.push_back(text_width(t));

  int widest_digit = *std::max_element(w.begin(), w.begin() + 10);
  int narrowest_pair = *std::min_element(w.begin() + 10, w.begin() + 100);
  int widest_pair = *std::max_element(w.begin() + 10, w.begin() + 100);
  EXPECT_LT(widest_digit, narrowest_pair) << "a caption of 0-9 is as wide as one of 10-99";
  EXPECT_LT(widest_pair, w[100]) << "a caption of 10-99 is as wide as that of 100";
  for (int digit = 1; digit <= 9; ++digit)
    EXPECT_GT(w[102 + digit], w[digit] + 4)
        << "ordinal tile " << 102 + digit << " is no wider than digit " << digit;
  EXPECT_GT(w[102], w[100] + 10) << "\"1000000\" is not much wider than \"100\"";
  EXPECT_GT(w[112], w[102]) << "\">>Homepage>>\" is not wider than \"1000000\"";
}

// Pressing any button reddens the text; the next movement over the tile turns it navy
// again; leaving the tile gives it back its navy face and white text.
class Press : public Board, public testing::WithParamInterface<int> {};

TEST_P(Press, RedTextThenNavyOnMovingThenWhiteOnLeaving) {
  const int button = GetParam();
  start();
  const Tile& t = all_tiles()[56];
  const Tile& next = all_tiles()[57];
  e2e::Image img = move_and_look(t.centre_x(), t.centre_y());
  ASSERT_EQ(board_mismatches(img, t.index), "") << "before pressing";

  app_->press(button);
  EXPECT_TRUE(app_->sync());
  img = keep(app_->capture());
  EXPECT_EQ(board_mismatches(img, t.index, look::kRed), "") << "button " << button << " held";
  app_->release(button);
  EXPECT_TRUE(app_->sync());

  img = move_and_look(t.centre_x() + 2, t.centre_y() + 1);
  EXPECT_EQ(board_mismatches(img, t.index), "") << "moved over the pressed tile";

  img = move_and_look(next.centre_x(), next.centre_y());
  EXPECT_EQ(board_mismatches(img, next.index), "") << "moved on to tile 57";

  // Out of the board and out of the window: no tile lit, and no picture either.
  img = move_and_look(board::kRight + 2, board::kBottom + 2);
  EXPECT_EQ(board_mismatches(img), "") << "pointer in the margin";
  server_->move_pointer(server_->screen_width() - 1, server_->screen_height() - 1);
  EXPECT_TRUE(app_->sync());
  img = keep(app_->capture());
  EXPECT_EQ(board_mismatches(img), "") << "pointer off the window";
}

INSTANTIATE_TEST_SUITE_P(Board, Press, testing::Values(1, 2, 3), [](const testing::TestParamInfo<int>& p) {
  return "Button" + std::to_string(p.param);
});

}  // namespace
