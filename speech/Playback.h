// The two ways a recording is played; both start the sound and return at once.
#pragma once

#include "vcl/SysUtils.h"

// Finds the recording in the executable and hands its bytes, in place, to the sound service.
// A name that is not there plays nothing.
void PlayRecordingFromMemory(const vcl::String& name);

// Asks the sound service to play the executable's recording of that name itself.
void PlayRecordingByName(const char* name);
