// The size of the frame the desktop draws around our window. On X11 the window manager publishes
// it as _NET_FRAME_EXTENTS as it frames the window, which SDL may not have read yet.
#include "SdlFrame.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

namespace sdl {

namespace {

// Works on the X11 window beneath SDL's: reads its frame size, sets its frame buttons, moves and
// sizes it, and asks the root window what the window manager supports. Each public function that
// takes a window first gets the display and window id here, and on false falls back to SDL, a
// fixed answer or doing nothing. The display is SDL's own connection, so it is borrowed and not
// closed. The error handler stands apart from this, sharing only the pointer to the handler it
// replaced.
bool X11Window(SDL_Window* window, Display*& display, Window& x11) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which struct layout the caller was built with, so it is set
  // before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return true;
}

// The Motif window manager hints, which most X11 window managers read for frame buttons.
enum : long {
  // The Hints bits go in the first field and say which later fields count; Func bits go in the
  // second and Decor bits in the third, so 2 means something different in each.
  MwmHintsFunctions = 1,
  MwmHintsDecorations = 2,
  MwmFuncResize = 2,
  MwmFuncMove = 4,
  MwmFuncMinimize = 8,
  MwmFuncMaximize = 16,
  MwmFuncClose = 32,
  MwmDecorBorder = 2,
  MwmDecorResizeH = 4,
  MwmDecorTitle = 8,
  MwmDecorMenu = 16,
  MwmDecorMinimize = 32,
  MwmDecorMaximize = 64,
};

// Leaves out untouched on false, so FrameOf can go on to SDL's answer.
bool ReadNetFrameExtents(Display* display, Window window, FrameExtents& out) {
  // True looks the name up without creating it; None means nobody has named it yet, so no window
  // can carry the property.
  const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                                       &count, &remaining, &data) == Success &&
                    type == XA_CARDINAL && format == 32 && count == 4;
  if (read) {
    // Xlib hands over 32-bit items as C longs, 8 bytes each on 64-bit Linux; read as ints, left 1
    // and right 1 would come out as 1 and 0.
    const auto* values = reinterpret_cast<const long*>(data);
    out = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
           static_cast<int>(values[3])};
  }
  // Xlib may allocate the buffer even when the type or count is not what was wanted, so it is
  // freed on both outcomes.
  if (data) XFree(data);
  return read;
}

// Whether a window's atom-list property holds the atom.
bool ListHas(Display* display, Window window, const char* list, const char* atom) {
  const Atom property = XInternAtom(display, list, True), wanted = XInternAtom(display, atom, True);
  if (property == None || wanted == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

XErrorHandler previousErrorHandler = nullptr;

// Both tests are needed: BadWindow from any other request still reaches the earlier handler.
int IgnoreSendEventToGoneWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

}  // namespace

void IgnoreMessagesToGoneWindows() {
  XErrorHandler previous = XSetErrorHandler(IgnoreSendEventToGoneWindow);
  // On a second call Xlib returns this very handler; storing it would make it call itself without
  // end.
  if (previous != IgnoreSendEventToGoneWindow) previousErrorHandler = previous;
}

void DecorateFrame(SDL_Window* window, bool resizable, bool minimizeButton, bool maximizeButton) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return;
  long functions = MwmFuncMove | MwmFuncClose;
  long decorations = MwmDecorBorder | MwmDecorTitle | MwmDecorMenu;
  if (resizable) {
    functions |= MwmFuncResize;
    decorations |= MwmDecorResizeH;
  }
  if (minimizeButton) {
    functions |= MwmFuncMinimize;
    decorations |= MwmDecorMinimize;
  }
  if (maximizeButton) {
    functions |= MwmFuncMaximize;
    decorations |= MwmDecorMaximize;
  }
  // The last two fields have no flag set, so they are ignored. A fixed window with only a minimise
  // button gets functions 4+32+8 = 44 and decorations 2+8+16+32 = 58.
  long hints[5] = {MwmHintsFunctions | MwmHintsDecorations, functions, decorations, 0, 0};
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, x11, property, property, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(display);
}

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) return true;
  return ListHas(display, DefaultRootWindow(display), "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN");
}

FrameExtents FrameOf(SDL_Window* window) {
  FrameExtents frame;
  Display* display = nullptr;
  Window x11 = 0;
  if (X11Window(window, display, x11) && ReadNetFrameExtents(display, x11, frame)) return frame;
  // SDL's order is top, left, bottom, right, unlike the struct's.
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    frame = FrameExtents{};
  }
  return frame;
}

void PlaceWindow(SDL_Window* window, int frameLeft, int frameTop, int width, int height,
                 const FrameExtents& frame) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!X11Window(window, display, x11)) {
    SDL_SetWindowSize(window, width, height);
    // SDL places the client area, so the frame is added: frameLeft 100 with a left border of 4
    // gives x 104.
    SDL_SetWindowPosition(window, frameLeft + frame.left, frameTop + frame.top);
    return;
  }
  // A fixed-size window tells the window manager its one size; that size changes first.
  XSizeHints hints{};
  long supplied = 0;
  // Equal minimum and maximum mark a fixed size. The hints are read, changed and written back
  // whole, so the others survive.
  if (XGetWMNormalHints(display, x11, &hints, &supplied) && (hints.flags & PMinSize) &&
      (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
      hints.min_height == hints.max_height) {
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, x11, &hints);
  }
  // A framed window's position names its frame's corner (north-west gravity).
  XMoveResizeWindow(display, x11, frameLeft, frameTop, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XFlush(display);
}

}  // namespace sdl
