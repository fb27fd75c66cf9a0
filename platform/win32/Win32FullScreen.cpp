// Full screen as Windows programs do it: the overlapped window's frame styles taken off, the
// window placed over its monitor's rectangle (not the work area, so the taskbar is covered), and
// the saved style and placement put back on leaving.
#include "Win32FullScreen.h"

#include <cstdio>

namespace win32 {

namespace {

constexpr DWORD FrameStyles = WS_OVERLAPPEDWINDOW;

bool MonitorRect(HWND hwnd, RECT& rect) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return false;
  rect = info.rcMonitor;
  return true;
}

void Cover(HWND hwnd, const RECT& rect) {
  SetWindowPos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

}  // namespace

bool EnterFullScreen(Win32MainWindow& main) {
  if (main.fullScreen) return true;
  RECT monitor{};
  main.windowedPlacement = WINDOWPLACEMENT{};
  main.windowedPlacement.length = sizeof main.windowedPlacement;
  if (!MonitorRect(main.hwnd, monitor) || !GetWindowPlacement(main.hwnd, &main.windowedPlacement)) {
    std::fprintf(stderr, "Tallyo_47: cannot go full screen (Windows error %lu)\n", GetLastError());
    return false;
  }
  main.windowedStyle = static_cast<DWORD>(GetWindowLongW(main.hwnd, GWL_STYLE));
  main.fullScreen = true;  // the size messages from here on are full screen's
  SetWindowLongW(main.hwnd, GWL_STYLE, static_cast<LONG>(main.windowedStyle & ~FrameStyles));
  Cover(main.hwnd, monitor);
  TellFullScreenSize(main);
  return true;
}

void LeaveFullScreen(Win32MainWindow& main) {
  if (!main.fullScreen) return;
  main.fullScreen = false;
  SetWindowLongW(main.hwnd, GWL_STYLE, static_cast<LONG>(main.windowedStyle));
  SetWindowPlacement(main.hwnd, &main.windowedPlacement);
  SetWindowPos(main.hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  TellFullScreenSize(main);
}

void CoverMonitorAgain(Win32MainWindow& main) {
  RECT monitor{};
  if (main.fullScreen && MonitorRect(main.hwnd, monitor)) Cover(main.hwnd, monitor);
}

void TellFullScreenSize(Win32MainWindow& main) {
  RECT client{};
  GetClientRect(main.hwnd, &client);
  const int width = client.right, height = client.bottom;
  if (main.fullScreen == main.toldFullScreen &&
      (!main.fullScreen || (width == main.toldWidth && height == main.toldHeight)))
    return;
  main.toldFullScreen = main.fullScreen;
  main.toldWidth = width;
  main.toldHeight = height;
  main.owner->FullScreenChanged(main.fullScreen, width, height);
}

}  // namespace win32
