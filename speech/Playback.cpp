// The click playback (bytes from the executable's resources) and the named playback.
#include "Playback.h"

#include <string>

#include "winapi.h"

void PlayRecordingFromMemory(const vcl::String& name) {
  const std::wstring wideName(name.begin(), name.end());
  HRSRC found = FindResourceW(nullptr, wideName.c_str(), L"WAVE");
  if (!found) return;
  HGLOBAL loaded = LoadResource(nullptr, found);
  if (!loaded) return;
  // The bytes belong to the executable image, so they outlive the asynchronous sound.
  if (const void* bytes = LockResource(loaded)) {
    sndPlaySoundA(static_cast<LPCSTR>(bytes), SND_MEMORY | SND_ASYNC);
  }
  FreeResource(loaded);
}

void PlayRecordingByName(const char* name) {
  PlaySoundA(name, GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
}
