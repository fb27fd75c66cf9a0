// What the program does when its display, or its window on it, goes away under it.
#pragma once

#include <SDL.h>

namespace sdl {

// When the connection to the X server breaks (the server died, the session ended, the window
// was killed), Xlib cannot carry on and ends the process through exit(), whose exit handlers
// would destroy the window over the dead connection. Instead the program says once on standard
// error that the display was lost and ends at once with code 1, running nothing else. The same
// when another program destroys the window named by EndQuietlyWhenTheWindowIsDestroyed. Any
// other X error refuses one request and no more: the program says so once for each kind of error
// and goes on, where Xlib would end it. Call before SDL_Init and before
// IgnoreMessagesToGoneWindows, whose handler chains to this one's.
void EndQuietlyWhenTheDisplayIsLost();

// Another program may destroy our window (a window list, xdotool windowclose); SDL's next
// request on it then fails, and Xlib's answer is several lines on standard error and exit().
// Names the window whose errors mean it has gone, or none (null) from the moment the program
// destroys it itself.
void EndQuietlyWhenTheWindowIsDestroyed(SDL_Window* window);

}  // namespace sdl
