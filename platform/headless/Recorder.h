// The headless backend: no window, no device. It records what the program asked of the
// operating system, so that tests can see the calls that would have reached it.
#pragma once

#include <string>
#include <vector>

#include "backend.h"

namespace headless {

struct SoundCall {
  std::string function;         // "sndPlaySoundA" or "PlaySoundA"
  const void* bytes = nullptr;  // what was passed as the sound
  std::string name;             // PlaySoundA's name
  unsigned flags = 0;
};

struct ShellCall {
  void* owner = nullptr;
  std::string operation, file;
  bool hasParameters = false, hasDirectory = false;
  int showCommand = 0;
};

std::vector<SoundCall>& SoundCalls();
std::vector<ShellCall>& ShellCalls();
// The window's timer as last set: its milliseconds, or 0 when killed or never set. Tests fire
// it themselves, through the form's TimerFired.
unsigned& TimerMs();
// The fonts the form said, when last shown, its text will be drawn in.
std::vector<backend::Font>& PreparedFonts();
// Every accessible tree the form gave, oldest first.
std::vector<backend::AccessibleTree>& AccessibleTrees();
// Each full-screen request the form made, oldest first: true to go full screen, false to come back.
// Tests answer them themselves, through the form's FullScreenChanged.
std::vector<bool>& FullScreenRequests();
// While set, the backend refuses full screen, as a display without a window manager would.
bool& RefusesFullScreen();
void ClearRecords();
// The DPI the backend reports for the screen: what forms made from now on scale to.
int& ScreenDpi();
// The look the last main window was created with.
backend::WindowLook& LastWindowLook();

}  // namespace headless
