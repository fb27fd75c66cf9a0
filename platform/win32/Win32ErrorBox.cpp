// The error box: the standard message box with the error icon, and a line on standard error
// for whoever started the program from a console; and the same for what the user asked for.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Win32State.h"
#include "backend.h"

namespace backend {

namespace {

std::string Utf8Of(const Text& text) {
  const int wide = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, win32::Wide(text), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, win32::Wide(text), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

void ShowErrorBox(const Text& title, const Text& message) {
  std::fprintf(stderr, "%s: %s\n", Utf8Of(title).c_str(), Utf8Of(message).c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, win32::Wide(message), win32::Wide(title), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// A program of the window system has no console to print to: a box, and standard output too for
// whoever started it from a console with its output taken.
void ShowInformation(const Text& title, const Text& message) {
  std::fprintf(stdout, "%s\n", Utf8Of(message).c_str());
  std::fflush(stdout);
  MessageBoxW(nullptr, win32::Wide(message), win32::Wide(title), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

}  // namespace backend
