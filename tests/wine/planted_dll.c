/* A DLL named as one of Windows' own, as a web page could leave one in a Downloads folder. When a
   process loads it, it writes "<its own path>.loaded" holding that process's exe path, and does
   nothing else: the planted-DLL tests look for that file. Never installed or packaged. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH + 8];
  const DWORD length = GetModuleFileNameW(self, marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcpyW(marker + length, L".loaded");
  char process[MAX_PATH];
  const DWORD written = GetModuleFileNameA(NULL, process, MAX_PATH);
  const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD done = 0;
    WriteFile(file, process, written < MAX_PATH ? written : 0, &done, NULL);
    CloseHandle(file);
  }
  return TRUE;
}
