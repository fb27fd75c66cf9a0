// The SDL backend's window: creating it to the form's look, painting it on request, and turning
// SDL's events into the form's raw input. Nothing here decides what a click means.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SdlAccessible.h"
#include "SdlButtons.h"
#include "SdlCanvas.h"
#include "SdlDisplayLoss.h"
#include "SdlEndSignals.h"
#include "SdlFrame.h"
#include "SdlFullScreen.h"
#include "SdlIcon.h"
#include "SdlKeys.h"
#include "SdlMapping.h"
#include "SdlSound.h"
#include "SdlText.h"
#include "backend.h"

namespace {

struct SdlMainWindow {
  SDL_Window* window = nullptr;
  backend::WindowOwner* owner = nullptr;
  backend::WindowLook look;
  bool paintRequested = false;
  bool buttonsFromX = false;  // SDL's own button events are not used
  sdl::XButtons xButtons;
  sdl::FontCache fonts;
  sdl::TextCache texts;
  sdl::AccessibleWindow accessible;
  sdl::FullScreen fullScreen;
  int placedWidth = 0, placedHeight = 0;  // the client size ShowWindow asked for
};

struct SdlBackendState {
  SdlMainWindow* main = nullptr;  // the program has one window
  Uint32 paintEvent = 0;
  Uint32 timerEvent = 0;        // posted by the window's timer when it fires
  Uint32 fontsEvent = 0;        // posted when the fonts opened ahead are ready
  SDL_TimerID timer = 0;        // the window's one timer, while it runs
  std::intptr_t timerTurn = 0;  // which setting of the timer is current; an older one's event is stale
  bool quitRequested = false;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* hand = nullptr;
};

SdlBackendState state;

backend::Failure Error(const char* what) {
  return backend::Failure(std::string(what) + ": " + SDL_GetError());
}

bool IsInvisibleDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Where a frame of this length starts, centred on the display, but never before the start of
// the work area: on a screen too small for it, the title bar and its buttons stay reachable.
int CentredFrameStart(int displayStart, int displayLength, int workStart, int frameLength) {
  return std::max(displayStart + (displayLength - frameLength) / 2, workStart);
}

// Fits the outer size to the frame the window manager drew, keeping the client big enough,
// and centres the whole framed window on its display.
void ApplyOuterSize(SdlMainWindow& main) {
  const sdl::FrameExtents frame = sdl::FrameOf(main.window);
  const int frameWidth = frame.left + frame.right, frameHeight = frame.top + frame.bottom;
  const int width = std::max(main.look.outerWidth - frameWidth, main.look.minClientWidth);
  const int height = std::max(main.look.outerHeight - frameHeight, main.look.minClientHeight);
  int left = 0, top = 0;
  SDL_GetWindowPosition(main.window, &left, &top);
  left -= frame.left;
  top -= frame.top;
  const int display = SDL_GetWindowDisplayIndex(main.window);
  SDL_Rect desktop, work;
  if (main.look.centred && SDL_GetDisplayBounds(display, &desktop) == 0) {
    if (SDL_GetDisplayUsableBounds(display, &work) != 0) work = desktop;
    left = CentredFrameStart(desktop.x, desktop.w, work.x, width + frameWidth);
    top = CentredFrameStart(desktop.y, desktop.h, work.y, height + frameHeight);
  }
  sdl::PlaceWindow(main.window, left, top, width, height, frame);
  main.placedWidth = width;
  main.placedHeight = height;
}

// SDL takes the size it has last heard of, not full screen, as the one to come back to; a window
// asked to go full screen as it opens waits to hear of its placing first, for a moment at most.
void WaitUntilPlaced(const SdlMainWindow& main) {
  const Uint32 start = SDL_GetTicks();
  int width = 0, height = 0;
  for (;;) {
    SDL_PumpEvents();
    SDL_GetWindowSize(main.window, &width, &height);
    if ((width == main.placedWidth && height == main.placedHeight) || SDL_GetTicks() - start > 500) return;
    SDL_Delay(2);
  }
}

void Paint(SdlMainWindow& main) {
  main.paintRequested = false;
  SDL_Surface* surface = SDL_GetWindowSurface(main.window);
  if (!surface) return;
  sdl::SurfaceCanvas canvas(surface, main.fonts, main.texts);
  main.owner->Paint(canvas);
  SDL_UpdateWindowSurface(main.window);
}

bool ToButton(Uint8 sdlButton, backend::MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = backend::MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: button = backend::MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: button = backend::MouseButton::Middle; return true;
    default: return false;
  }
}

void OnWindowEvent(SdlMainWindow& main, const SDL_WindowEvent& event) {
  main.accessible.OnWindowEvent(event);
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: Paint(main); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      main.fullScreen.Check(main.window, *main.owner);  // the owner places the board before it is painted
      Paint(main);
      break;
    case SDL_WINDOWEVENT_LEAVE: main.owner->PointerLeft(); break;
    case SDL_WINDOWEVENT_CLOSE: main.owner->CloseRequested(); break;
    default: break;
  }
}

void OnKey(SdlMainWindow& main, const SDL_KeyboardEvent& event) {
  const std::optional<backend::Key> key = sdl::KeyOf(event.keysym.sym);
  if (!key) return;
  const unsigned modifiers = sdl::ModifiersOf(event.keysym.mod);
  if (event.type == SDL_KEYDOWN) {
    main.owner->KeyPressed(*key, modifiers, event.repeat != 0);
  } else {
    main.owner->KeyReleased(*key, modifiers);
  }
}

// On SDL's timer thread: tells the event loop, once.
Uint32 SDLCALL TimerCallback(Uint32, void* turn) {
  SDL_Event event{};
  event.type = state.timerEvent;
  event.user.data1 = turn;
  SDL_PushEvent(&event);
  return 0;
}

void OnTimerEvent(SdlMainWindow& main, const SDL_UserEvent& event) {
  if (reinterpret_cast<std::intptr_t>(event.data1) != state.timerTurn || !state.timer) return;
  state.timer = 0;  // it has ended
  main.owner->TimerFired();
}

void StopTimer() {
  if (state.timer) SDL_RemoveTimer(state.timer);
  state.timer = 0;
  ++state.timerTurn;
}

void Dispatch(SdlMainWindow& main, const SDL_Event& event) {
  backend::MouseButton button;
  switch (event.type) {
    case SDL_MOUSEMOTION: main.owner->PointerMoved(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
      if (!main.buttonsFromX && ToButton(event.button.button, button))
        main.owner->ButtonPressed(button, event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (!main.buttonsFromX && ToButton(event.button.button, button))
        main.owner->ButtonReleased(button, event.button.x, event.button.y);
      break;
    case SDL_SYSWMEVENT: main.xButtons.Translate(*event.syswm.msg, *main.owner); break;
    case SDL_WINDOWEVENT: OnWindowEvent(main, event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKey(main, event.key); break;
    case SDL_QUIT: main.owner->SessionEnding(); break;  // a signal ends us (SdlEndSignals)
    default:
      if (event.type == state.paintEvent) {
        if (main.paintRequested) Paint(main);  // else painted since it was asked for
      } else if (event.type == state.timerEvent) {
        OnTimerEvent(main, event.user);
      } else if (event.type == state.fontsEvent) {
        main.fonts.Settle();  // its thread has done: ended now, not left until the first caption
      } else if (!main.accessible.Deliver(event, *main.owner)) {
        sdl::HandleSoundEvent(event);
      }
      break;
  }
}

// A variable of the environment set for a while, then put back as it was, so that the programs
// we start later (the browser helper) see the user's own.
class EnvironmentWhile {
 public:
  EnvironmentWhile(const char* name, const char* value) : name_(name) {
    if (const char* own = std::getenv(name)) saved_ = own;
    setenv(name, value, 1);
  }
  ~EnvironmentWhile() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentWhile(const EnvironmentWhile&) = delete;
  EnvironmentWhile& operator=(const EnvironmentWhile&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// SDL opens an X input method, for which libX11 parses the locale's whole compose table
// (thousands of lines, most of SDL_Init's time), and switches to the user's locale to do so,
// which makes libX11 read its locale tables for that locale and then again for the program's.
// The board takes keys but no text: SDL starts with an empty compose table, in the locale the program
// runs in, and libX11 reads its tables once.
int InitVideoWithoutInputMethodTables() {
  const EnvironmentWhile noComposeTable("XCOMPOSEFILE", "/dev/null");
  const EnvironmentWhile programsLocale("LC_ALL", "C");
  return SDL_Init(SDL_INIT_VIDEO);
}

}  // namespace

namespace backend {

void StartUp() {
  // Before anything starts a thread, and before the window manager can keep us waiting.
  sdl::WatchEndSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's close is the owner's to refuse (a kiosk does); SDL would add a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A software-drawn board needs no OpenGL context, and opening one costs start-up time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The first click on a window that has no focus yet is still a click on a tile.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A button held on the window already sends it every movement and the release, wherever the
  // pointer goes. SDL's own grab on top would be let go when the focus moves (as it does on a
  // desktop whose focus follows the mouse), and the release would then reach another window.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A program waiting for a click has no reason to keep the screen from blanking, and asking
  // the desktop not to is a round trip on the session bus.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl::EndQuietlyWhenTheDisplayIsLost();
  sdl::IgnoreMessagesToGoneWindows();
  if (InitVideoWithoutInputMethodTables() != 0) throw Error("Cannot open a display");
  // Without a display SDL may fall back to a driver nobody can see; unless asked for by name,
  // that is no window at all.
  if (!std::getenv("SDL_VIDEODRIVER") && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw backend::Failure("Cannot open a display: no X11 or Wayland display is available");
  }
  sdl::DeliverEndRequests();
  if (TTF_Init() != 0) throw Error("Cannot start the font renderer");
  state.paintEvent = SDL_RegisterEvents(1);
  state.timerEvent = SDL_RegisterEvents(1);
  state.fontsEvent = SDL_RegisterEvents(1);
}

void ShutDown() {
  StopTimer();
  if (state.arrow) SDL_FreeCursor(state.arrow);
  if (state.hand) SDL_FreeCursor(state.hand);
  state = SdlBackendState{};
  sdl::CloseSound();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner& owner) {
  auto main = std::make_unique<SdlMainWindow>();
  main->owner = &owner;
  main->look = look;
  Uint32 flags = SDL_WINDOW_HIDDEN | (look.resizable ? SDL_WINDOW_RESIZABLE : 0);
  main->window = SDL_CreateWindow(sdl::Utf8Of(look.caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, look.outerWidth, look.outerHeight, flags);
  if (!main->window) throw Error("Cannot create the window");
  sdl::DecorateFrame(main->window, look.resizable, look.minimizeButton, look.maximizeButton);
  main->buttonsFromX = main->xButtons.Start(main->window);
  sdl::EndQuietlyWhenTheWindowIsDestroyed(main->window);
  if (SDL_Surface* icon = sdl::LoadProgramIcon()) {
    SDL_SetWindowIcon(main->window, icon);
    SDL_FreeSurface(icon);
  }
  state.main = main.get();
  return main.release();
}

void ShowWindow(WindowHandle window) {
  auto* main = static_cast<SdlMainWindow*>(window);
  if (!sdl::MapUntilShown(main->window)) return;  // the program is ending before it was shown
  SDL_ShowWindow(main->window);
  ApplyOuterSize(*main);
  Paint(*main);
  // A screen reader's bridge, like the fonts, starts once the first picture is up.
  main->accessible.Shown(main->window);
}

void PrepareFonts(WindowHandle window, const std::vector<Font>& fonts) {
  auto* main = static_cast<SdlMainWindow*>(window);
  main->fonts.OpenAhead(fonts, [type = state.fontsEvent] {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  });
}

void DestroyWindow(WindowHandle window) {
  auto* main = static_cast<SdlMainWindow*>(window);
  if (state.main == main) state.main = nullptr;
  StopTimer();
  main->accessible.Stop();
  sdl::EndQuietlyWhenTheWindowIsDestroyed(nullptr);  // its errors from here are of our own closing
  SDL_DestroyWindow(main->window);
  delete main;
}

void Invalidate(WindowHandle window) {
  auto* main = static_cast<SdlMainWindow*>(window);
  if (main->paintRequested) return;
  // Repaint once the current event has been handled, however many changes it made.
  main->paintRequested = true;
  SDL_Event event{};
  event.type = state.paintEvent;
  SDL_PushEvent(&event);
}

void SetCursor(WindowHandle, Cursor cursor) {
  // Made when first shown: reading the cursor theme would hold up the board's first paint.
  const bool hand = cursor == Cursor::Hand;
  SDL_Cursor*& wanted = hand ? state.hand : state.arrow;
  if (!wanted) wanted = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  if (wanted && SDL_GetCursor() != wanted) SDL_SetCursor(wanted);
}

void SetTimer(WindowHandle, unsigned ms) {
  StopTimer();
  state.timer = SDL_AddTimer(ms, TimerCallback, reinterpret_cast<void*>(state.timerTurn));
  if (!state.timer) throw Error("Cannot start a timer");
}

void KillTimer(WindowHandle) { StopTimer(); }

bool SetFullScreen(WindowHandle window, bool fullScreen) {
  const auto* main = static_cast<SdlMainWindow*>(window);
  if (fullScreen) WaitUntilPlaced(*main);
  return sdl::FullScreen::Ask(main->window, fullScreen);
}

void UpdateAccessibleTree(WindowHandle window, const AccessibleTree& tree) {
  static_cast<SdlMainWindow*>(window)->accessible.SetTree(tree);
}

bool RunMessageLoop() {
  state.quitRequested = false;
  SDL_Event event;
  while (!state.quitRequested) {
    if (!SDL_WaitEvent(&event)) throw Error("Lost the window's events");
    if (state.main) Dispatch(*state.main, event);
  }
  return true;
}

void QuitMessageLoop() { state.quitRequested = true; }

}  // namespace backend
