// The SDL sound service's own controls, for the rest of the SDL backend.
#pragma once

namespace sdl {

// Closes the audio device, if one was opened, and forgets the sound playing.
void CloseSound();

}  // namespace sdl
