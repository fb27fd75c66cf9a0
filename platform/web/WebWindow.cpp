// The web backend's window: the page's canvas. The board is scaled to the page (the scale the
// page allows is reported as the screen's DPI), painted on the page's next frame when asked, and
// the page's pointer, key, timer and resize events are handed to the form as its raw input.
// There is no loop of our own: the browser's event loop calls in through the functions exported
// at the end.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "WebCanvas.h"
#include "WebKeys.h"
#include "WebPage.h"
#include "backend.h"
#include "winapi.h"

namespace {

constexpr int UnscaledDpi = 96;

struct WebMainWindow {
  backend::WindowOwner* owner = nullptr;
  int designedWidth = 0, designedHeight = 0;  // the client at 96 DPI
  int dpi = UnscaledDpi;
  bool shown = false;
};

struct WebBackendState {
  WebMainWindow* main = nullptr;
  bool failed = false;         // an error box is up: the page answers nothing more
  bool paintRequested = false;  // the page paints on its next frame
};

WebBackendState state;

// Building the board changes every tile many times over; the page is asked once per frame, not
// at each change, as each call into the page's script costs.
void RequestPaint() {
  if (state.paintRequested) return;
  state.paintRequested = true;
  tallyo_page_request_paint();
}

// The client's size in device pixels at a DPI, as the form layer scales its edges.
int Scaled(int designed, int dpi) { return (designed * dpi + UnscaledDpi / 2) / UnscaledDpi; }

void SizeCanvas(const WebMainWindow& main) {
  tallyo_page_size_canvas(Scaled(main.designedWidth, main.dpi), Scaled(main.designedHeight, main.dpi));
}

// A failure inside an event ends the program as it would on the desktop: the box says why.
template <class Call>
void Guarded(Call&& call) {
  if (state.failed || !state.main) return;
  try {
    call(*state.main);
  } catch (const std::exception& error) {
    state.failed = true;
    const std::string what = error.what();
    backend::ShowErrorBox(u"Tallyo_47", backend::Text(what.begin(), what.end()));
  } catch (...) {
    state.failed = true;
    backend::ShowErrorBox(u"Tallyo_47", u"");
  }
}

}  // namespace

namespace backend {

// The captions' font travels beside the program, loaded by the page once the board is painted
// (js/files.js): there is nothing to start here.
void StartUp() {}

void ShutDown() { state = WebBackendState{}; }

// The form is made at the designed size; the window fits it to the page once shown.
int ScreenDpi() { return UnscaledDpi; }

WindowHandle CreateMainWindow(const WindowLook& look, WindowOwner& owner) {
  auto* main = new WebMainWindow;
  main->owner = &owner;
  // No frame on a page: the client is the board, at least as big as the form asks.
  main->designedWidth = std::max(look.minClientWidth, 1);
  main->designedHeight = std::max(look.minClientHeight, 1);
  tallyo_page_set_title(look.caption.data(), look.caption.size());
  state.main = main;
  return main;
}

void ShowWindow(WindowHandle window) {
  auto* main = static_cast<WebMainWindow*>(window);
  main->shown = true;
  const int fitting = tallyo_page_fitting_dpi(main->designedWidth, main->designedHeight);
  main->dpi = fitting;
  SizeCanvas(*main);
  if (fitting != UnscaledDpi) main->owner->DpiChanged(fitting);
  RequestPaint();
}

void PrepareFonts(WindowHandle, const std::vector<Font>&) {}  // the page loads its one font itself

void DestroyWindow(WindowHandle window) {
  auto* main = static_cast<WebMainWindow*>(window);
  if (state.main == main) state.main = nullptr;
  tallyo_page_kill_timer();
  delete main;
}

void Invalidate(WindowHandle) { RequestPaint(); }

void SetCursor(WindowHandle, Cursor cursor) { tallyo_page_set_cursor(cursor == Cursor::Hand ? 1 : 0); }

void SetTimer(WindowHandle, unsigned ms) { tallyo_page_set_timer(ms); }

void KillTimer(WindowHandle) { tallyo_page_kill_timer(); }

// The board already fills the page, and the browser's own full screen (F11) the page.
bool SetFullScreen(WindowHandle, bool) {
  std::fputs("Tallyo_47: full screen is the browser's own (F11)\n", stderr);
  return false;
}

// In one call, not one a node: each call into the page's script costs, and the board has over a
// hundred nodes, all given as it opens.
void UpdateAccessibleTree(WindowHandle, const AccessibleTree& tree) {
  std::u16string names;
  std::vector<std::int32_t> nodes;
  nodes.reserve(tree.nodes.size() * 7);
  for (const AccessibleNode& node : tree.nodes) {
    const auto start = static_cast<std::int32_t>(names.size());
    names += node.name;
    nodes.insert(nodes.end(), {node.role == AccessibleRole::Link ? 1 : 0, start,
                               static_cast<std::int32_t>(node.name.size()), node.left, node.top, node.width,
                               node.height});
  }
  tallyo_page_accessible_tree(tree.name.data(), tree.name.size(), tree.description.data(),
                              tree.description.size(), names.data(), nodes.data(), tree.nodes.size(),
                              tree.focused);
}

// The browser runs the events: main() returns into it with the program left alive and its forms
// whole. A plain return, not an unwind thrown through the program's frames, which costs a slow
// tablet several milliseconds of its start.
bool RunMessageLoop() { return false; }

// A page is closed by its browser; nothing asks it to end.
void QuitMessageLoop() {}

// A page has no command line to ask with; were it asked, the console is where a developer reads.
void ShowInformation(const Text&, const Text& message) { tallyo_page_say(message.data(), message.size()); }

void ShowErrorBox(const Text& title, const Text& message) {
  const Text shownTitle = title.empty() ? Text(u"Tallyo_47") : title;
  tallyo_page_show_error(shownTitle.data(), shownTitle.size(), message.data(), message.size());
}

}  // namespace backend

// The page's events, called by its script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tallyo_web_paint() {
  state.paintRequested = false;
  Guarded([](WebMainWindow& main) {
    if (!main.shown) return;
    web::PageCanvas canvas;
    main.owner->Paint(canvas);
  });
}

// The page was resized or turned: the board takes the scale it now allows.
EMSCRIPTEN_KEEPALIVE void tallyo_web_resized() {
  Guarded([](WebMainWindow& main) {
    if (!main.shown) return;
    const int fitting = tallyo_page_fitting_dpi(main.designedWidth, main.designedHeight);
    if (fitting == main.dpi) return;
    main.dpi = fitting;
    SizeCanvas(main);
    main.owner->DpiChanged(fitting);
    RequestPaint();
  });
}

EMSCRIPTEN_KEEPALIVE void tallyo_web_pointer_moved(int x, int y) {
  Guarded([=](WebMainWindow& main) { main.owner->PointerMoved(x, y); });
}

// button: the browser's numbering, 0 main, 1 middle (the wheel), 2 secondary.
EMSCRIPTEN_KEEPALIVE void tallyo_web_button(int pressed, int button, int x, int y) {
  backend::MouseButton which;
  switch (button) {
    case 0: which = backend::MouseButton::Left; break;
    case 1: which = backend::MouseButton::Middle; break;
    case 2: which = backend::MouseButton::Right; break;
    default: return;
  }
  Guarded([=](WebMainWindow& main) {
    if (pressed) {
      main.owner->ButtonPressed(which, x, y);
    } else {
      main.owner->ButtonReleased(which, x, y);
    }
  });
}

EMSCRIPTEN_KEEPALIVE void tallyo_web_pointer_left() {
  Guarded([](WebMainWindow& main) { main.owner->PointerLeft(); });
}

// Whether the key is one of the board's, which the page then keeps from the browser.
EMSCRIPTEN_KEEPALIVE int tallyo_web_key(int down, const char* key, unsigned modifiers, int repeat) {
  const std::optional<backend::Key> known = web::KeyOf(std::string_view(key));
  if (!known) return 0;
  Guarded([&](WebMainWindow& main) {
    if (down) {
      main.owner->KeyPressed(*known, modifiers, repeat != 0);
    } else {
      main.owner->KeyReleased(*known, modifiers);
    }
  });
  return (modifiers & (backend::ControlHeld | backend::AltHeld)) ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE void tallyo_web_timer() {
  Guarded([](WebMainWindow& main) { main.owner->TimerFired(); });
}

EMSCRIPTEN_KEEPALIVE void tallyo_web_accessible_action(int node) {
  Guarded([=](WebMainWindow& main) { main.owner->AccessibleActionRequested(node); });
}

EMSCRIPTEN_KEEPALIVE void tallyo_web_accessible_focus(int node) {
  Guarded([=](WebMainWindow& main) { main.owner->AccessibleFocusRequested(node); });
}
}
