// The whole contract between the form layer and an operating system: one window, a canvas to
// paint it, raw mouse input, a cursor, an error box and the message loop. Each backend
// (platform/sdl, platform/headless, ...) implements these functions; CMake links exactly one.
#pragma once

#include "vcl/Events.h"
#include "vcl/Graphics.h"

namespace backend {

using vcl::String;
using vcl::TColor;

class Canvas {
 public:
  virtual void FillRect(int left, int top, int width, int height, TColor color) = 0;
  // Draws one line of text centred both ways in the rectangle, in the font's colour.
  virtual void TextCentered(int left, int top, int width, int height, const String& text,
                            const vcl::TFont& font) = 0;

 protected:
  ~Canvas() = default;
};

// What a window reports to the form that owns it. Coordinates are client pixels.
class WindowOwner {
 public:
  virtual void Paint(Canvas& canvas) const = 0;
  virtual void PointerMoved(int x, int y) = 0;
  virtual void ButtonPressed(vcl::TMouseButton button, int x, int y) = 0;
  virtual void ButtonReleased(vcl::TMouseButton button, int x, int y) = 0;
  virtual void PointerLeft() = 0;
  virtual void CloseRequested() = 0;

 protected:
  ~WindowOwner() = default;
};

struct WindowLook {
  String caption;
  int outerWidth = 0, outerHeight = 0;          // frame and title bar included
  int minClientWidth = 0, minClientHeight = 0;  // grow the window if its frame leaves less
  bool centred = false;                         // the whole window, frame included, centred on the desktop
  bool resizable = false;
  bool minimizeButton = true;
  bool maximizeButton = false;
};

using WindowHandle = void*;

// Throws vcl::Exception when no display can be used.
void StartUp();
void ShutDown();
WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner& owner);
void ShowWindow(WindowHandle window);
void DestroyWindow(WindowHandle window);
void Invalidate(WindowHandle window);
void SetCursor(WindowHandle window, vcl::TCursor cursor);
// Delivers events to the window owners until QuitMessageLoop is called; sleeps while idle.
void RunMessageLoop();
void QuitMessageLoop();
// Shows the message to the user, in a box where a display allows, always on standard error.
void ShowErrorBox(const String& title, const String& message);

}  // namespace backend
