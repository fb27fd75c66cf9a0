// Where the main window goes and how big it is, given the frame Windows gives it.
#pragma once

#include <windows.h>

#include "backend.h"

namespace win32 {

// The window styles for the look: a fixed frame has neither resize handles nor maximise box.
DWORD StyleOf(const backend::WindowLook& look);
DWORD ExStyleOf(const backend::WindowLook& look);

// Sizes the created window to the look's outer size, grown if its frame would leave the client
// smaller than the look's minimum, and centres it, frame included, on the desktop; the title bar
// stays inside the work area however small the screen.
void PlaceWindow(HWND hwnd, const backend::WindowLook& look);

}  // namespace win32
