// The main window's procedure: a thin dispatcher that turns each Windows message into the form's
// raw input, one small handler per message. Nothing here decides what a click means.
#include <windows.h>
#include <windowsx.h>

#include "Win32Accessible.h"
#include "Win32Dpi.h"
#include "Win32FullScreen.h"
#include "Win32State.h"

namespace win32 {

namespace {

Win32MainWindow* MainOf(HWND hwnd) {
  return reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// One memory bitmap per paint: the board is drawn whole off screen, then shown at once.
void OnPaint(Win32MainWindow& main) {
  PAINTSTRUCT paint;
  const HDC screen = BeginPaint(main.hwnd, &paint);
  RECT client{};
  GetClientRect(main.hwnd, &client);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  GdiCanvas canvas(memory, main.fonts);
  main.owner->Paint(canvas);
  BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(main.hwnd, &paint);
}

void OnMouseMove(Win32MainWindow& main, LPARAM lParam) {
  if (!main.trackingLeave) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, main.hwnd, 0};
    main.trackingLeave = TrackMouseEvent(&track) != FALSE;
  }
  main.owner->PointerMoved(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void OnMouseLeave(Win32MainWindow& main) {
  main.trackingLeave = false;
  main.owner->PointerLeft();
}

// Any button down keeps the pointer's messages ours until every button is up again.
void OnButton(Win32MainWindow& main, backend::MouseButton button, bool down, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  if (down) {
    SetCapture(main.hwnd);
    main.owner->ButtonPressed(button, x, y);
    return;
  }
  // A release message names the buttons still held.
  if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
  main.owner->ButtonReleased(button, x, y);
}

// Moved to a monitor of another DPI: the board is drawn at the new scale, in the rectangle
// Windows suggests for it; full screen, over the whole of that monitor.
void OnDpiChanged(Win32MainWindow& main, WPARAM wParam, LPARAM lParam) {
  const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
  FollowDpi(main, LOWORD(wParam));
  if (main.fullScreen) {
    CoverMonitorAgain(main);
    return;
  }
  SetWindowPos(main.hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool KeyOf(WPARAM virtualKey, backend::Key& key) {
  using backend::Key;
  if (virtualKey >= '0' && virtualKey <= '9') {
    key = static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(virtualKey - '0'));
    return true;
  }
  if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
    key = static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(virtualKey - VK_NUMPAD0));
    return true;
  }
  switch (virtualKey) {
    case VK_LEFT: key = Key::Left; return true;
    case VK_RIGHT: key = Key::Right; return true;
    case VK_UP: key = Key::Up; return true;
    case VK_DOWN: key = Key::Down; return true;
    case VK_TAB: key = Key::Tab; return true;
    case VK_HOME: key = Key::Home; return true;
    case VK_END: key = Key::End; return true;
    case VK_RETURN: key = Key::Enter; return true;
    case VK_SPACE: key = Key::Space; return true;
    case VK_F11: key = Key::F11; return true;
    case VK_ESCAPE: key = Key::Escape; return true;
    case VK_F2: key = Key::F2; return true;
    case 'R': key = Key::R; return true;
    default: return false;
  }
}

unsigned HeldModifiers() {
  return (GetKeyState(VK_SHIFT) < 0 ? backend::ShiftHeld : 0u) |
         (GetKeyState(VK_CONTROL) < 0 ? backend::ControlHeld : 0u) |
         (GetKeyState(VK_MENU) < 0 ? backend::AltHeld : 0u);
}

// Only plain key messages: WM_SYSKEYDOWN (Alt+F4 among them) is left to DefWindowProc.
bool OnKey(Win32MainWindow& main, bool down, WPARAM wParam, LPARAM lParam) {
  backend::Key key;
  if (!KeyOf(wParam, key)) return false;
  if (down) {
    main.owner->KeyPressed(key, HeldModifiers(), (lParam & (1 << 30)) != 0);  // bit 30: already down
  } else {
    main.owner->KeyReleased(key, HeldModifiers());
  }
  return true;
}

void OnTimer(Win32MainWindow& main, WPARAM wParam) {
  if (wParam != MainTimerId) return;
  KillTimer(main.hwnd, MainTimerId);  // the owner's timer fires once
  main.owner->TimerFired();
}

bool OnSetCursor(LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return false;  // the frame shows its own cursors
  ::SetCursor(state.cursor);
  return true;
}

LRESULT Dispatch(Win32MainWindow& main, UINT message, WPARAM wParam, LPARAM lParam) {
  using backend::MouseButton;
  switch (message) {
    case WM_PAINT: OnPaint(main); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel; erasing first would flicker
    case WM_MOUSEMOVE: OnMouseMove(main, lParam); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(main); return 0;
    case WM_LBUTTONDOWN: OnButton(main, MouseButton::Left, true, wParam, lParam); return 0;
    case WM_LBUTTONUP: OnButton(main, MouseButton::Left, false, wParam, lParam); return 0;
    case WM_RBUTTONDOWN: OnButton(main, MouseButton::Right, true, wParam, lParam); return 0;
    case WM_RBUTTONUP: OnButton(main, MouseButton::Right, false, wParam, lParam); return 0;
    case WM_MBUTTONDOWN: OnButton(main, MouseButton::Middle, true, wParam, lParam); return 0;
    case WM_MBUTTONUP: OnButton(main, MouseButton::Middle, false, wParam, lParam); return 0;
    case WM_KEYDOWN:
      if (OnKey(main, true, wParam, lParam)) return 0;
      break;
    case WM_KEYUP:
      if (OnKey(main, false, wParam, lParam)) return 0;
      break;
    case WM_TIMER: OnTimer(main, wParam); return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(lParam)) return TRUE;
      break;
    case WM_CLOSE: main.owner->CloseRequested(); return 0;  // the form decides; it ends the loop
    // The session may end whatever the form would answer to a close: it is asked, it agrees.
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wParam) main.owner->SessionEnding();
      return 0;
    case WM_DPICHANGED: OnDpiChanged(main, wParam, lParam); return 0;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) TellFullScreenSize(main);
      break;
    case WM_DISPLAYCHANGE: CoverMonitorAgain(main); break;  // another resolution
    case WM_GETOBJECT: return AnswerGetObject(main, wParam, lParam);
    case AccessibleRequestMessage: DeliverAccessibleRequest(main, wParam, lParam); return 0;
    default: break;
  }
  return DefWindowProcW(main.hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created =
        reinterpret_cast<Win32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  Win32MainWindow* main = MainOf(hwnd);
  if (!main || state.failure) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return Dispatch(*main, message, wParam, lParam);
  } catch (...) {
    // Unwinding through the system's frames is not allowed; the message loop rethrows it.
    state.failure = std::current_exception();
    PostQuitMessage(1);
    return 0;
  }
}

}  // namespace win32
