// Several one-shot timers over the window's one: the typed number's pause and practice's waits
// share it, the window's timer always set for whichever is due first.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "board/OneShotTimer.h"

class WindowTimers {
 public:
  using Clock = std::chrono::steady_clock;

  class Slot final : public OneShotTimer {
   public:
    explicit Slot(WindowTimers& timers);
    void Start(unsigned ms) override;
    void Stop() override;
    bool Running() const { return due_.has_value(); }

   private:
    friend class WindowTimers;
    WindowTimers& timers_;
    std::optional<Clock::time_point> due_;
  };

  explicit WindowTimers(OneShotTimer& window) : window_(window) {}
  WindowTimers(const WindowTimers&) = delete;
  WindowTimers& operator=(const WindowTimers&) = delete;

  // The window's timer has fired: the slot it was set for, now stopped (the window's timer set
  // for the next one), or null when none runs.
  Slot* Fired();

 private:
  Slot* Soonest() const;
  // A slot has started for ms from now: the window's timer is set for it if it is now the first
  // due, and for exactly ms, so that one slot alone times the window as it would by itself.
  void Started(Slot& slot, unsigned ms);
  void Rearm();

  OneShotTimer& window_;
  std::vector<Slot*> slots_;
};
