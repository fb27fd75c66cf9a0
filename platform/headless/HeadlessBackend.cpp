// The headless backend: a window that exists only as a handle, and recording twins of the
// sound and shell calls. Used by the unit tests, which drive forms through their raw input.
#include <cstdio>

#include "Recorder.h"
#include "backend.h"
#include "vcl/SysUtils.h"
#include "winapi.h"

namespace headless {

std::vector<SoundCall>& SoundCalls() {
  static std::vector<SoundCall> calls;
  return calls;
}

std::vector<ShellCall>& ShellCalls() {
  static std::vector<ShellCall> calls;
  return calls;
}

unsigned& TimerMs() {
  static unsigned ms = 0;
  return ms;
}

void ClearRecords() {
  SoundCalls().clear();
  ShellCalls().clear();
  TimerMs() = 0;
  PreparedFonts().clear();
  AccessibleTrees().clear();
  FullScreenRequests().clear();
  RefusesFullScreen() = false;
}

std::vector<bool>& FullScreenRequests() {
  static std::vector<bool> requests;
  return requests;
}

bool& RefusesFullScreen() {
  static bool refuses = false;
  return refuses;
}

std::vector<backend::AccessibleTree>& AccessibleTrees() {
  static std::vector<backend::AccessibleTree> trees;
  return trees;
}

std::vector<backend::Font>& PreparedFonts() {
  static std::vector<backend::Font> fonts;
  return fonts;
}

int& ScreenDpi() {
  static int dpi = 96;
  return dpi;
}

backend::WindowLook& LastWindowLook() {
  static backend::WindowLook look;
  return look;
}

}  // namespace headless

namespace backend {

namespace {
int windowToken = 0;
}  // namespace

void StartUp() {}
void ShutDown() {}
int ScreenDpi() { return headless::ScreenDpi(); }
WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner&) {
  headless::LastWindowLook() = look;
  return &windowToken;
}
void ShowWindow(WindowHandle) {}
void PrepareFonts(WindowHandle, const std::vector<Font>& fonts) { headless::PreparedFonts() = fonts; }
void DestroyWindow(WindowHandle) {}
void Invalidate(WindowHandle) {}
void SetCursor(WindowHandle, Cursor) {}
void SetTimer(WindowHandle, unsigned ms) { headless::TimerMs() = ms; }
void KillTimer(WindowHandle) { headless::TimerMs() = 0; }
bool SetFullScreen(WindowHandle, bool fullScreen) {
  if (headless::RefusesFullScreen()) return false;
  headless::FullScreenRequests().push_back(fullScreen);
  return true;
}
void UpdateAccessibleTree(WindowHandle, const AccessibleTree& tree) { headless::AccessibleTrees().push_back(tree); }
// No loop to run: tests call the form's input handlers themselves.
bool RunMessageLoop() { return true; }
void QuitMessageLoop() {}
void ShowErrorBox(const Text& title, const Text& message) {
  std::fprintf(stderr, "%s: %s\n", vcl::StringToUtf8(title).c_str(), vcl::StringToUtf8(message).c_str());
}

void ShowInformation(const Text&, const Text& message) {
  std::fprintf(stdout, "%s\n", vcl::StringToUtf8(message).c_str());
}

}  // namespace backend

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
  headless::SoundCalls().push_back({"sndPlaySoundA", sound, "", flags});
  return 1;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  headless::SoundCalls().push_back({"PlaySoundA", sound, sound ? sound : "", flags});
  return 1;
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand) {
  headless::ShellCalls().push_back({owner, operation ? operation : "", file ? file : "",
                                    parameters != nullptr, directory != nullptr, showCommand});
  return reinterpret_cast<HINSTANCE>(42);
}
