// Windows' own DLLs taken from System32 alone. Windows looks for a DLL that is not one of its
// "known DLLs" in the program's folder first, and the zip's exe is run from wherever it was
// unpacked, most often a Downloads folder, where any web page can leave a file named winmm.dll.
#pragma once

#include <windows.h>

namespace win32 {

// A system DLL by its file name ("oleacc.dll"), loaded from System32 and nowhere else; null if
// it cannot be.
HMODULE LoadSystemDll(const char* name);

}  // namespace win32
