// Full screen on Windows: the window without its frame over its monitor's whole rectangle, the
// taskbar behind it; and back with the style and place it had.
#pragma once

#include "Win32State.h"

namespace win32 {

// False, with a line on standard error, when the window's monitor cannot be found.
bool EnterFullScreen(Win32MainWindow& main);
void LeaveFullScreen(Win32MainWindow& main);
// Covers the monitor anew while full screen: its resolution or DPI has changed, or the window
// has been moved to another.
void CoverMonitorAgain(Win32MainWindow& main);
// The client's size may have changed: the owner hears of full screen entered or left, and of a
// new size while full screen, once each.
void TellFullScreenSize(Win32MainWindow& main);

}  // namespace win32
