// The Win32 backend's window: its class, creating it to the form's look, repaint requests, the
// cursor, the one-shot timer, the tree screen readers are told and the message loop. What the
// messages mean is in Win32WindowProc.cpp.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "Win32Accessible.h"
#include "Win32Dpi.h"
#include "Win32Frame.h"
#include "Win32FullScreen.h"
#include "Win32State.h"
#include "backend.h"

namespace win32 {

Win32BackendState state;

namespace {

constexpr wchar_t WindowClassName[] = L"TTallyoForm";

backend::Failure Error(const char* what) {
  return backend::Failure(std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")");
}

Win32MainWindow& MainOf(backend::WindowHandle window) {
  return *reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA));
}

HICON ProgramIcon(int size) {
  return static_cast<HICON>(LoadImageW(state.instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

}  // namespace win32

namespace backend {

using win32::state;

void StartUp() {
  state.instance = GetModuleHandleW(nullptr);
  state.arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  state.hand = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
  state.cursor = state.arrow;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = win32::WindowProc;
  windowClass.hInstance = state.instance;
  windowClass.hIcon = win32::ProgramIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = win32::ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  windowClass.hCursor = nullptr;  // the cursor is chosen per tile, on WM_SETCURSOR
  windowClass.lpszClassName = win32::WindowClassName;
  state.windowClass = RegisterClassExW(&windowClass);
  if (!state.windowClass) throw win32::Error("Cannot register the window class");
}

int ScreenDpi() {
  state.dpi = win32::SystemDpi();
  return state.dpi;
}

void ShutDown() {
  win32::EndAccessibility();
  if (state.windowClass) UnregisterClassW(win32::WindowClassName, state.instance);
  state = win32::Win32BackendState{};
}

WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner& owner) {
  auto main = std::make_unique<win32::Win32MainWindow>();
  main->owner = &owner;
  main->look = look;
  // The window procedure finds its window's state from the creation parameter on.
  const HWND hwnd = CreateWindowExW(win32::ExStyleOf(look), win32::WindowClassName, win32::Wide(look.caption),
                                    win32::StyleOf(look), CW_USEDEFAULT, CW_USEDEFAULT, look.outerWidth,
                                    look.outerHeight, nullptr, nullptr, state.instance, main.get());
  if (!hwnd) throw win32::Error("Cannot create the window");
  // A window that opens on a screen of another DPI than the system's takes that screen's scale.
  win32::FollowDpi(*main, win32::WindowDpi(hwnd));
  main.release();
  return hwnd;
}

void ShowWindow(WindowHandle window) {
  const HWND hwnd = static_cast<HWND>(window);
  win32::PlaceWindow(hwnd, win32::MainOf(window).look);
  ::ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);  // paint the board now, not when the queue gets round to it
}

// GDI maps a font when it is first selected, with no start of its own to pay: nothing to do ahead.
void PrepareFonts(WindowHandle, const std::vector<Font>&) {}

void DestroyWindow(WindowHandle window) {
  win32::Win32MainWindow* main = &win32::MainOf(window);
  ::DestroyWindow(static_cast<HWND>(window));
  win32::DisconnectAccessible(*main);
  delete main;
}

void Invalidate(WindowHandle window) { InvalidateRect(static_cast<HWND>(window), nullptr, FALSE); }

void SetCursor(WindowHandle, Cursor cursor) {
  state.cursor = cursor == Cursor::Hand ? state.hand : state.arrow;
  ::SetCursor(state.cursor);
}

void SetTimer(WindowHandle window, unsigned ms) {
  if (!::SetTimer(static_cast<HWND>(window), win32::MainTimerId, ms, nullptr))
    throw win32::Error("Cannot start a timer");
}

void KillTimer(WindowHandle window) { ::KillTimer(static_cast<HWND>(window), win32::MainTimerId); }

bool SetFullScreen(WindowHandle window, bool fullScreen) {
  win32::Win32MainWindow& main = win32::MainOf(window);
  if (!fullScreen) {
    win32::LeaveFullScreen(main);
    return true;
  }
  return win32::EnterFullScreen(main);
}

void UpdateAccessibleTree(WindowHandle window, const AccessibleTree& tree) {
  win32::TakeAccessibleTree(win32::MainOf(window), tree);
}

bool RunMessageLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return true;  // WM_QUIT
    if (got < 0) throw win32::Error("Lost the window's messages");
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // An exception cannot pass through the system's frames; the handler kept it for here.
    if (state.failure) std::rethrow_exception(std::exchange(state.failure, nullptr));
  }
}

void QuitMessageLoop() { PostQuitMessage(0); }

}  // namespace backend
