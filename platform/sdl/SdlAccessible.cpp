// Mapping the window onto the ATK bridge: its tree as given, its place on the screen in pixels,
// whether it has the keyboard focus; and a reader's requests as input on the window's thread.
#include "SdlAccessible.h"

#include <cstdint>

#include "AtkBridge.h"

namespace sdl {

namespace {

enum RequestKind : Sint32 { ActionRequest, FocusRequest };

}  // namespace

AccessibleWindow::AccessibleWindow() : requestEvent_(SDL_RegisterEvents(1)) {}

AccessibleWindow::~AccessibleWindow() { Stop(); }

void AccessibleWindow::SetTree(const backend::AccessibleTree& tree) {
  if (bridge_) {
    bridge_->SetTree(tree);
    return;
  }
  tree_ = tree;
  if (window_ && !started_) StartBridge();
}

void AccessibleWindow::Shown(SDL_Window* window) {
  window_ = window;
  if (tree_ && !started_) StartBridge();
}

void AccessibleWindow::StartBridge() {
  started_ = true;  // once: where there can be no bridge, the program goes on without
  const Uint32 type = requestEvent_;
  if (type == static_cast<Uint32>(-1)) return;
  auto push = [type](RequestKind kind, int node) {
    SDL_Event event{};
    event.type = type;
    event.user.code = kind;
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(node));
    SDL_PushEvent(&event);
  };
  bridge_ = atk::Bridge::Start({[push](int node) { push(ActionRequest, node); },
                                [push](int node) { push(FocusRequest, node); }});
  if (!bridge_) return;
  TellPlace();
  bridge_->SetTree(*tree_);
  tree_.reset();
}

void AccessibleWindow::TellPlace() {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &width, &height);
  bridge_->SetClientArea(x, y, width, height);
  bridge_->SetActive((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0);
}

void AccessibleWindow::OnWindowEvent(const SDL_WindowEvent& event) {
  if (!bridge_) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: TellPlace(); break;
    default: break;
  }
}

bool AccessibleWindow::Deliver(const SDL_Event& event, backend::WindowOwner& owner) const {
  if (event.type != requestEvent_) return false;
  const int node = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
  if (event.user.code == ActionRequest) {
    owner.AccessibleActionRequested(node);
  } else {
    owner.AccessibleFocusRequested(node);
  }
  return true;
}

void AccessibleWindow::Stop() { bridge_.reset(); }

}  // namespace sdl
