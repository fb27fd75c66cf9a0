// The whole contract between the form layer and an operating system: one window, a canvas to
// paint it, raw mouse and key input, a one-shot timer, a cursor, full screen, an error box, the
// message loop and what a screen reader is told of the window. Each
// backend (platform/sdl, platform/win32, platform/headless) implements these functions; CMake links exactly
// one. The types here are plain ones of its own, so a backend never sees the form layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

using Text = std::u16string;  // UTF-16, as window captions are on Windows
using Rgb = std::uint32_t;    // 0x00BBGGRR, always a plain colour

enum class MouseButton { Left, Right, Middle };
enum class Cursor { Arrow, Hand };
// The keys the program listens to; a backend reports no others.
enum class Key {
  Left,
  Right,
  Up,
  Down,
  Tab,
  Home,
  End,
  Enter,
  Space,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  F11,
  Escape,
  F2,
  R
};
enum KeyModifier : unsigned { ShiftHeld = 1, ControlHeld = 2, AltHeld = 4 };

struct Font {
  Text name;
  int height = 0;  // pixels; negative: the character height without internal leading
  bool bold = false;
  Rgb color = 0;
};

// A backend that cannot go on; what() says why, in UTF-8.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Canvas {
 public:
  virtual void FillRect(int left, int top, int width, int height, Rgb color) = 0;
  // Draws one line of text centred both ways in the rectangle, in the font's colour.
  virtual void TextCentered(int left, int top, int width, int height, const Text& text, const Font& font) = 0;

 protected:
  ~Canvas() = default;
};

// What a window reports to the form that owns it. Coordinates are client pixels.
class WindowOwner {
 public:
  virtual void Paint(Canvas& canvas) const = 0;
  virtual void PointerMoved(int x, int y) = 0;
  virtual void ButtonPressed(MouseButton button, int x, int y) = 0;
  virtual void ButtonReleased(MouseButton button, int x, int y) = 0;
  virtual void PointerLeft() = 0;
  // modifiers: KeyModifier flags; repeat: sent again by the key held down.
  virtual void KeyPressed(Key key, unsigned modifiers, bool repeat) = 0;
  virtual void KeyReleased(Key key, unsigned modifiers) = 0;
  virtual void TimerFired() = 0;
  // The user closes the window (its close button, Alt+F4, the window manager's close); the owner
  // may refuse.
  virtual void CloseRequested() = 0;
  // The session is ending, or the program is told to end (SIGTERM, SIGINT, SIGHUP): the window
  // closes, whatever the owner would answer to a close.
  virtual void SessionEnding() = 0;
  // The window now lies on a screen of this DPI; the backend has already resized it to fit.
  virtual void DpiChanged(int dpi) = 0;
  // The window has gone full screen and its client now covers width x height pixels, or that
  // area has changed while full screen (another resolution, another monitor); or, with
  // fullScreen false, it is back in its window as it was.
  virtual void FullScreenChanged(bool fullScreen, int width, int height) = 0;
  // A screen reader asks for a node's action (a button's press, a link's jump), or for the
  // keyboard focus on it. node indexes AccessibleTree::nodes as last given; the owner ignores one
  // it no longer has.
  virtual void AccessibleActionRequested(int node) = 0;
  virtual void AccessibleFocusRequested(int node) = 0;

 protected:
  ~WindowOwner() = default;
};

struct WindowLook {
  Text caption;
  int outerWidth = 0, outerHeight = 0;          // frame and title bar included
  int minClientWidth = 0, minClientHeight = 0;  // grow the window if its frame leaves less
  bool centred = false;                         // the whole window, frame included, centred on the desktop
  bool resizable = false;
  bool minimizeButton = true;
  bool maximizeButton = false;
  bool onTaskBar = true;  // the window owns the program's taskbar button
};

// What a screen reader is told of the window: the window itself and its controls as plain
// nodes, given whole whenever any of it changes. A backend maps the latest tree onto its
// platform's accessibility interface and answers the reader's questions from it; the reader's
// requests come back through the WindowOwner.
enum class AccessibleRole { PushButton, Link };

struct AccessibleNode {
  AccessibleRole role = AccessibleRole::PushButton;
  Text name;
  int left = 0, top = 0, width = 0, height = 0;  // client pixels, as painted
};

struct AccessibleTree {
  Text name;                          // the window's, a frame
  // What the window tells a reader now (a question asked, an answer's result), as the frame's
  // description: a change of it is the platform's notice of a description change. Empty for none.
  Text description;
  std::vector<AccessibleNode> nodes;  // the window's children, in order
  int focused = -1;                   // the node with the keyboard focus, or -1 for none
};

using WindowHandle = void*;

struct Bytes {
  const void* data = nullptr;
  std::size_t size = 0;
};

// A form definition stored among the executable's resources; no data when there is none.
Bytes FormResource(const Text& name);

// Throws Failure when no display can be used.
void StartUp();
// The DPI of the screen a new window opens on, as the desktop's scale setting gives it; 96 for
// an unscaled screen.
int ScreenDpi();
void ShutDown();
WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner& owner);
void ShowWindow(WindowHandle window);
// The fonts the window's text will be drawn in, as far as the form knows them once shown. Only a
// hint: a backend may open them now, off the window's own thread, so that the first text drawn
// does not wait for them; any other font may still be drawn.
void PrepareFonts(WindowHandle window, const std::vector<Font>& fonts);
void DestroyWindow(WindowHandle window);
void Invalidate(WindowHandle window);
void SetCursor(WindowHandle window, Cursor cursor);
// One timer per window: TimerFired once, ms from now; setting it again starts it afresh.
void SetTimer(WindowHandle window, unsigned ms);
void KillTimer(WindowHandle window);
// Asks for the window full screen on the monitor it is on, or back in the window it was, at
// the same place. The owner hears FullScreenChanged once the window system has done it; a system that
// refuses leaves the window as it was, says why on standard error, and answers false.
bool SetFullScreen(WindowHandle window, bool fullScreen);
// The window's accessible tree as it now stands. A change of `focused` to a node is the
// platform's focus event for it; nothing else raises one.
void UpdateAccessibleTree(WindowHandle window, const AccessibleTree& tree);
// Delivers events to the window owners until QuitMessageLoop is called; sleeps while idle.
// Answers whether the loop has ended: false where the platform goes on delivering them itself
// once the program's start has returned (a browser page), and the windows are to stay.
bool RunMessageLoop();
void QuitMessageLoop();
// Shows the message to the user, in a box where a display allows, always on standard error.
void ShowErrorBox(const Text& title, const Text& message);
// Shows what the user asked for (the options, the version) where they read it: on standard
// output, and in a box where a program of the window system has no console (Windows). Needs no
// StartUp: the program may show it and end without a window.
void ShowInformation(const Text& title, const Text& message);

}  // namespace backend
