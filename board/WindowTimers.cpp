// The window's one timer shared by the board's one-shot timers, each due at its own time.
#include "board/WindowTimers.h"

WindowTimers::Slot::Slot(WindowTimers& timers) : timers_(timers) { timers_.slots_.push_back(this); }

void WindowTimers::Slot::Start(unsigned ms) {
  due_ = Clock::now() + std::chrono::milliseconds(ms);
  timers_.Started(*this, ms);
}

void WindowTimers::Slot::Stop() {
  if (!due_) return;
  due_.reset();
  timers_.Rearm();
}

WindowTimers::Slot* WindowTimers::Soonest() const {
  Slot* soonest = nullptr;
  for (Slot* slot : slots_) {
    if (slot->due_ && (!soonest || *slot->due_ < *soonest->due_)) soonest = slot;
  }
  return soonest;
}

void WindowTimers::Started(Slot& slot, unsigned ms) {
  if (Soonest() == &slot) {
    window_.Start(ms);
  } else {
    Rearm();  // it may have been the one the window's timer was set for
  }
}

void WindowTimers::Rearm() {
  const Slot* soonest = Soonest();
  if (!soonest) {
    window_.Stop();
    return;
  }
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*soonest->due_ - Clock::now()).count();
  window_.Start(left > 0 ? static_cast<unsigned>(left) : 1u);  // already due: at once, as a timer can
}

WindowTimers::Slot* WindowTimers::Fired() {
  Slot* due = Soonest();
  if (!due) return nullptr;
  due->due_.reset();
  Rearm();
  return due;
}
