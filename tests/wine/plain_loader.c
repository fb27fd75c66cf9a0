/* The planted-DLL tests' control: loads each DLL named on its command line as a program that
   leaves Windows' search order as it is would, with a plain LoadLibraryW, and prints
   "NAME loaded" or "NAME not loaded" for each. Never installed or packaged. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    wchar_t name[MAX_PATH];
    const int converted = MultiByteToWideChar(CP_UTF8, 0, argv[i], -1, name, MAX_PATH);
    const HMODULE module = converted > 0 ? LoadLibraryW(name) : NULL;
    printf("%s %s\n", argv[i], module ? "loaded" : "not loaded");
  }
  return 0;
}
