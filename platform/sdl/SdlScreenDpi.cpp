// The screen's DPI on X11: the desktop's scale setting, Xft.dpi among the X resources (the root
// window's RESOURCE_MANAGER), which desktops set for their scale on X11 and XWayland alike.
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "backend.h"

namespace {

constexpr int UnscaledDpi = 96;

// The value of Xft.dpi in the resource text, or 0 where it says none that makes sense.
int XftDpiIn(const char* resources) {
  if (!resources) return 0;
  const std::string text(resources);
  for (std::size_t line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(line, end - line);
    line = end + 1;
    if (entry.rfind("Xft.dpi:", 0) != 0) continue;
    const double dpi = std::strtod(entry.c_str() + 8, nullptr);
    return dpi >= 24 && dpi <= 960 ? static_cast<int>(std::lround(dpi)) : 0;
  }
  return 0;
}

}  // namespace

namespace backend {

int ScreenDpi() {
  // Read once over a connection of its own: SDL keeps its own to itself until a window exists.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return UnscaledDpi;
  const int dpi = XftDpiIn(XResourceManagerString(display));
  XCloseDisplay(display);
  return dpi ? dpi : UnscaledDpi;
}

}  // namespace backend
