// The DPI the Windows program draws at, through calls newer Windows have, looked up at run time
// so that older Windows still start it.
#pragma once

#include <windows.h>

#include "Win32State.h"

namespace win32 {

// The system's DPI: what a window opening on the main screen gets.
int SystemDpi();
// The window's own: its monitor's on Windows that scale per monitor, else the system's.
int WindowDpi(HWND hwnd);
// The window now lies on a screen of this DPI: its look's sizes follow, and its form is told.
void FollowDpi(Win32MainWindow& main, int dpi);

}  // namespace win32
