// The main window as the window manager and a person see it: title, place, size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

class MainWindow : public testing::Test {
 protected:
  void SetUp() override { app_.wait_for_window(); }

  e2e::XServer server_;
  e2e::App app_{server_};
};

TEST_F(MainWindow, IsTitledTallyo47) {
  EXPECT_EQ(app_.net_wm_name(), std::optional<std::string>("Tallyo_47"));
  EXPECT_EQ(app_.wm_name(), std::optional<std::string>("Tallyo_47"));
}

struct FramePlacement {
  e2e::Rect client;
  e2e::FrameExtents ext;
  int left, top, want_left, want_top;
  bool centred() const { return std::abs(left - want_left) <= 1 && std::abs(top - want_top) <= 1; }
};

std::ostream& operator<<(std::ostream& os, const FramePlacement& p) {
  return os << "frame at (" << p.left << "," << p.top << "), centred would be (" << p.want_left << ","
            << p.want_top << "); client at (" << p.client.x << "," << p.client.y << ") size "
            << p.client.width << "x" << p.client.height << ", extents l" << p.ext.left << " r" << p.ext.right
            << " t" << p.ext.top << " b" << p.ext.bottom;
}

// Centred as a whole, frame included, not just the client area.
TEST_F(MainWindow, FrameIsCentredOnTheScreen) {
  FramePlacement p{};
  auto measure = [&] {
    auto ext = app_.frame_extents();
    if (!ext) return false;
    p.client = app_.geometry();
    p.ext = *ext;
    p.left = p.client.x - ext->left;
    p.top = p.client.y - ext->top;
    p.want_left = (server_.screen_width() - (p.client.width + ext->left + ext->right)) / 2;
    p.want_top = (server_.screen_height() - (p.client.height + ext->top + ext->bottom)) / 2;
    return p.centred();
  };
  // The program may move itself once it learns the frame size; give it that chance.
  e2e::wait_until(measure, e2e::Ms(3000), e2e::Ms(50));
  ASSERT_TRUE(app_.frame_extents().has_value()) << "no _NET_FRAME_EXTENTS";
  EXPECT_TRUE(p.centred()) << p;
}

TEST_F(MainWindow, CannotBeResizedOrMaximized) {
  e2e::SizeHints h = app_.normal_hints();
  if (h.has_min && h.has_max) {
    EXPECT_EQ(h.min_width, h.max_width);
    EXPECT_EQ(h.min_height, h.max_height);
    e2e::Rect g = app_.geometry();
    EXPECT_EQ(g.width, h.max_width) << "the window is not at its fixed size";
    EXPECT_EQ(g.height, h.max_height) << "the window is not at its fixed size";
  } else {
    ADD_FAILURE() << "WM_NORMAL_HINTS lacks a min or max size";
  }

  auto actions = app_.allowed_actions();
  std::string listed;
  for (const auto& a : actions) listed += a + " ";
  EXPECT_TRUE(std::none_of(actions.begin(), actions.end(),
                           [](const std::string& a) { return a.find("MAXIMIZE") != std::string::npos; }))
      << "allowed actions: " << listed;
  EXPECT_NE(std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_MINIMIZE"), actions.end())
      << "allowed actions: " << listed;
}

TEST_F(MainWindow, ClientAreaHoldsTheBoard) {
  e2e::Rect g = app_.geometry();
  EXPECT_GE(g.width, board::kRight + 5);
  EXPECT_GE(g.height, board::kBottom + 5);
}

// On a screen smaller than the window the frame cannot be centred whole; its top-left corner,
// with the title bar and its buttons, stays on the screen.
TEST(MainWindowOnASmallScreen, KeepsTheTitleBarOnTheScreen) {
  e2e::XServer server({.width = 320, .height = 240});
  e2e::App app(server);
  app.wait_for_frame();
  e2e::Rect client;
  e2e::FrameExtents ext;
  auto placed = [&] {
    client = app.geometry();
    ext = app.frame_extents().value_or(e2e::FrameExtents{});
    return client.x - ext.left >= 0 && client.y - ext.top >= 0;
  };
  EXPECT_TRUE(e2e::wait_until(placed, e2e::Ms(3000), e2e::Ms(50)))
      << "frame at (" << client.x - ext.left << "," << client.y - ext.top << ")";
}

// Without a window manager nothing can adjust the size, so it is exactly the program's.
TEST(MainWindowWithoutManager, ClientIsExactly405By308) {
  if (e2e::under_wine())
    GTEST_SKIP() << "on Windows 405 x 308 is the outer size; the client is what the frame leaves";
  e2e::XServer server({.window_manager = false});
  e2e::App app(server);
  app.wait_for_window();
  e2e::Rect g = app.geometry();
  EXPECT_EQ(g.width, 405);
  EXPECT_EQ(g.height, 308);
}

}  // namespace
