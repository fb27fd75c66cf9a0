// Mouse buttons from X's own events, reconciled with the buttons X says are down.
#include "SdlButtons.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace sdl {

namespace {

struct XButton {
  unsigned number, mask;
  backend::MouseButton button;
};

constexpr XButton Buttons[] = {
    {Button1, Button1Mask, backend::MouseButton::Left},
    {Button2, Button2Mask, backend::MouseButton::Middle},
    {Button3, Button3Mask, backend::MouseButton::Right},
};

const XButton* ButtonNumbered(unsigned number) {
  for (const XButton& b : Buttons)
    if (b.number == number) return &b;
  return nullptr;  // the wheel and the rest
}

// The buttons down as the event happened, from the events that say so.
bool ButtonsDown(const XEvent& event, unsigned& mask) {
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease: mask = event.xbutton.state; return true;
    case MotionNotify: mask = event.xmotion.state; return true;
    case EnterNotify:
    case LeaveNotify: mask = event.xcrossing.state; return true;
    default: return false;
  }
}

}  // namespace

bool XButtons::Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  window_ = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

bool XButtons::Translate(const SDL_SysWMmsg& message, backend::WindowOwner& owner) {
  if (message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  unsigned down = 0;
  if (event.xany.window != window_ || !ButtonsDown(event, down)) return false;
  // Released where we could not hear it: off the window, so no click comes of it.
  for (const XButton& b : Buttons) {
    if ((held_ & b.mask) && !(down & b.mask)) {
      held_ &= ~b.mask;
      owner.ButtonReleased(b.button, -1, -1);
    }
  }
  if (event.type != ButtonPress && event.type != ButtonRelease) return false;
  const XButton* b = ButtonNumbered(event.xbutton.button);
  if (!b) return true;
  if (event.type == ButtonPress) {
    held_ |= b->mask;
    owner.ButtonPressed(b->button, event.xbutton.x, event.xbutton.y);
  } else if (held_ & b->mask) {  // a release without its press, as after a drag in, is nothing
    held_ &= ~b->mask;
    owner.ButtonReleased(b->button, event.xbutton.x, event.xbutton.y);
  }
  return true;
}

}  // namespace sdl
