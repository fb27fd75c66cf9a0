// The program unpacked from the Debian package starts, opens its window and gives it the
// program's icon: 32 x 32, opaque, the board's opening picture in navy and white.
#include "window_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "harness.h"
#include "target.h"

namespace {

constexpr std::uint32_t kNavy = 0xFF000080, kWhite = 0xFFFFFFFF;

struct IconPoint {
  int x, y;
  std::uint32_t argb;
  const char* where;
};

std::ostream& operator<<(std::ostream& os, const IconPoint& p) {
  return os << p.where << " (" << p.x << "," << p.y << ")";
}

// Points of the picture (9 rows of 3 pixels, 13 columns over 30, inside a navy border).
constexpr IconPoint kPicture[] = {
    {0, 0, kNavy, "the border"},
    {16, 30, kNavy, "the border below the picture"},
    {7, 3, kWhite, "the cross's upright, first row"},
    {20, 3, kNavy, "the first row right of the cross"},
    {20, 6, kWhite, "the second row's stripe"},
    {3, 9, kWhite, "the cross's bar"},
    {20, 9, kNavy, "the third row right of the cross"},
};

TEST(PackagedProgram, OpensItsWindowWithTheProgramsIcon) {
  e2e::XServer server;
  // The package was installed with no display, and the prefix's warm server keeps the desktop
  // that install made, which has no screen: the program starts on a server of its own.
  const e2e::WineServerOfItsOwn ownServer(e2e::program_path());
  e2e::App app(server);
  app.wait_for_window();
  std::optional<package_test::WindowIcon> icon;
  e2e::wait_until(
      [&] { return (icon = package_test::read_window_icon(server.display(), app.window())).has_value(); },
      e2e::Ms(3000));
  ASSERT_TRUE(icon) << "the window has no _NET_WM_ICON";
  ASSERT_EQ(icon->width, 32);
  ASSERT_EQ(icon->height, 32);
  for (const IconPoint& p : kPicture) EXPECT_EQ(icon->at(p.x, p.y), p.argb) << p;
}

}  // namespace
