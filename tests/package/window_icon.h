// The window's icon as the window manager reads it: the first image of _NET_WM_ICON.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "harness.h"

namespace package_test {

struct WindowIcon {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // row by row
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing while the window has no icon property or a malformed one.
std::optional<WindowIcon> read_window_icon(e2e::XDisplay* display, e2e::XWindow window);

}  // namespace package_test
