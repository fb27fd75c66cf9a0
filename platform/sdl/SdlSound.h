// The SDL sound service's own controls, for the rest of the SDL backend.
#pragma once

#include <SDL.h>

namespace sdl {

// Handles the sound service's own events on the GUI thread; false for any other event.
bool HandleSoundEvent(const SDL_Event& event);

// Closes the audio device, if one was opened, and forgets the sound playing.
void CloseSound();

}  // namespace sdl
