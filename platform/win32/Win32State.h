// The Win32 backend's own state, shared by its files and by nothing else.
#pragma once

#include <windows.h>

#include <exception>

#include "Win32Canvas.h"
#include "backend.h"

namespace win32 {

class ClientAccessible;

struct Win32MainWindow {
  HWND hwnd = nullptr;
  backend::WindowOwner* owner = nullptr;
  backend::WindowLook look;
  bool trackingLeave = false;  // a WM_MOUSELEAVE has been asked for
  FontCache fonts;
  backend::AccessibleTree accessibleTree;  // as the form last told it
  ClientAccessible* accessible = nullptr;  // made when a screen reader first asks
  // Full screen: asked for, and what the window was before it; what the owner was last told.
  bool fullScreen = false;
  DWORD windowedStyle = 0;
  WINDOWPLACEMENT windowedPlacement{};
  bool toldFullScreen = false;
  int toldWidth = 0, toldHeight = 0;
};

struct Win32BackendState {
  HINSTANCE instance = nullptr;
  ATOM windowClass = 0;
  HCURSOR arrow = nullptr, hand = nullptr;
  HCURSOR cursor = nullptr;    // what the client area shows now
  int dpi = 96;                // the DPI the form was last told of
  std::exception_ptr failure;  // thrown by a handler, rethrown by the message loop
};

extern Win32BackendState state;

// The id of the main window's one timer.
constexpr UINT_PTR MainTimerId = 1;

inline const wchar_t* Wide(const backend::Text& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32
