// What the program does when its display goes away under it.
#pragma once

namespace sdl {

// When the connection to the X server breaks (the server died, the session ended, the window
// was killed), Xlib cannot carry on and ends the process through exit(), whose exit handlers
// would destroy the window over the dead connection. Instead the program says once on standard
// error that the display was lost and ends at once with code 1, running nothing else. Call
// before SDL_Init.
void EndQuietlyWhenTheDisplayIsLost();

}  // namespace sdl
