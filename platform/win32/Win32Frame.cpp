// Where the main window goes and how big it is, given the frame Windows gives it.
#include "Win32Frame.h"

#include <algorithm>

namespace win32 {

DWORD StyleOf(const backend::WindowLook& look) {
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (look.minimizeButton) style |= WS_MINIMIZEBOX;
  if (look.maximizeButton) style |= WS_MAXIMIZEBOX;
  if (look.resizable) style |= WS_THICKFRAME;
  return style;
}

DWORD ExStyleOf(const backend::WindowLook& look) { return look.onTaskBar ? WS_EX_APPWINDOW : 0; }

void PlaceWindow(HWND hwnd, const backend::WindowLook& look) {
  RECT outer{}, client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  const int frameWidth = (outer.right - outer.left) - client.right;
  const int frameHeight = (outer.bottom - outer.top) - client.bottom;
  const int width = std::max(look.outerWidth, look.minClientWidth + frameWidth);
  const int height = std::max(look.outerHeight, look.minClientHeight + frameHeight);

  int left = outer.left, top = outer.top;
  if (look.centred) {
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN),
              desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    left = desktopLeft + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
    top = desktopTop + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
      left = std::max(left, static_cast<int>(work.left));
      top = std::max(top, static_cast<int>(work.top));
    }
  }
  SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
