// The window icon, decoded from the icon file built into the executable.
#pragma once

#include <SDL.h>

#include <cstddef>

namespace sdl {

// The largest palette image of a Windows .ico file as an ARGB surface, or null.
SDL_Surface* DecodeIcon(const unsigned char* bytes, std::size_t size);

// MAINICON from the executable's resources, or null when there is none.
SDL_Surface* LoadProgramIcon();

}  // namespace sdl
