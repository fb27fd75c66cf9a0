// Windows' own DLLs taken from System32 alone: the process's search is restricted before anything
// else runs, the DLLs the program looks up itself are loaded from there by name, and so are the
// delay-loaded ones (winmm.dll, which is not a known DLL and would otherwise be imported, and so
// looked for beside the exe, as the process starts).
#include "Win32SystemDlls.h"

#include <delayimp.h>

#include <string>

namespace win32 {

namespace {

// Before the program's own start-up, so before any DLL of ours is loaded. Windows 7 without
// KB2533623 lacks the call: there the loads below still name System32 themselves.
__attribute__((constructor(101))) void SearchSystem32Only() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto setDefaultDllDirectories = kernel32 ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories"))) : nullptr;
  if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The delay-load helper asks before it loads a DLL by its bare name; the answer is that DLL from
// System32.
FARPROC WINAPI BeforeDelayLoad(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(LoadSystemDll(info->szDll)));
}

// The delay-import table ends here, as its readers expect, with a zeroed entry: dlltool's
// libraries put their entries in .text$2, the linker orders .text$ pieces by name, and the
// alignment, no more than the entries', leaves no gap.
__attribute__((section(".text$3"), used, aligned(4))) const unsigned char DelayImportTableEnd[32] = {};

}  // namespace

HMODULE LoadSystemDll(const char* name) {
  if (const HMODULE loaded = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return loaded;
  // Windows that know no LOAD_LIBRARY_SEARCH_* flags refuse them; there the full path says it.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::string path = std::string(folder, length) + "\\" + name;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace win32

// mingw's delay-load helper calls this hook when the program defines it.
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = win32::BeforeDelayLoad;
}
