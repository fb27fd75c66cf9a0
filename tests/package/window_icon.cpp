#include "window_icon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace package_test {

std::optional<WindowIcon> read_window_icon(e2e::XDisplay* display, e2e::XWindow window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  const int rc = XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                                    &count, &after, &data);
  std::optional<WindowIcon> icon;
  // Format 32 comes back as C longs, one value each.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  if (rc == Success && data && type == XA_CARDINAL && format == 32 && count >= 2) {
    const unsigned long width = values[0], height = values[1];
    if (width > 0 && height > 0 && width * height <= count - 2) {
      icon = WindowIcon{static_cast<int>(width), static_cast<int>(height), {}};
      icon->argb.assign(values + 2, values + 2 + width * height);
    }
  }
  if (data) XFree(data);
  return icon;
}

}  // namespace package_test
