// The size of the frame the desktop draws around our window.
#pragma once

#include <SDL.h>

namespace sdl {

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// SDL wakes its event loop by sending our window a message over a second X connection; one
// sent as the window closes can reach the server after the window is gone. Xlib's default
// answer to that error is to end the program, so such errors are ignored; any other error
// still goes to the handler that was there before. Call once before SDL_Init: SDL chains to the
// handler it finds and puts it back when it quits, as it closes its connections, which is when
// such an error is read.
void IgnoreMessagesToGoneWindows();

// Asks the window manager for only the frame buttons the window has: a fixed frame loses the
// maximise button and the resize handles. Call before the window is first shown.
void DecorateFrame(SDL_Window* window, bool resizable, bool minimizeButton, bool maximizeButton);

// Whether a window manager runs that offers full screen (_NET_WM_STATE_FULLSCREEN among what it
// supports); without one, X leaves a window as it is and says nothing. True off X11, where SDL's
// own answer is the word.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// What the window manager has framed the window with; all zero without a frame.
FrameExtents FrameOf(SDL_Window* window);

// Gives the window its client size and puts its frame's top-left corner at (frameLeft,
// frameTop), in one request. SDL's own calls wait for the window manager after each (one
// resize cost 10 ms of start-up); the window hears of the new size as any resize, later.
void PlaceWindow(SDL_Window* window, int frameLeft, int frameTop, int width, int height,
                 const FrameExtents& frame);

}  // namespace sdl
