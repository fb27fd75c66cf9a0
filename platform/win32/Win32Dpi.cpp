// The DPI the Windows program draws at. The executable's manifest declares it aware of the DPI
// per monitor (and of the system's, to the Windows that know no more), so Windows does not
// stretch its pixels: it draws the board at the DPI these return.
#include "Win32Dpi.h"

namespace win32 {

namespace {

constexpr int UnscaledDpi = 96;

template <class Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

int SystemDpi() {
  // Windows 10 1607 on; before it, what the screen's device context says.
  using GetDpiForSystemFunction = UINT(WINAPI*)();
  static const auto getDpiForSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
  if (getDpiForSystem) {
    if (const UINT dpi = getDpiForSystem()) return static_cast<int>(dpi);
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : UnscaledDpi;
}

int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

void FollowDpi(Win32MainWindow& main, int dpi) {
  if (dpi == state.dpi) return;
  backend::WindowLook& look = main.look;
  look.outerWidth = MulDiv(look.outerWidth, dpi, state.dpi);
  look.outerHeight = MulDiv(look.outerHeight, dpi, state.dpi);
  look.minClientWidth = MulDiv(look.minClientWidth, dpi, state.dpi);
  look.minClientHeight = MulDiv(look.minClientHeight, dpi, state.dpi);
  state.dpi = dpi;
  main.owner->DpiChanged(dpi);
}

}  // namespace win32
