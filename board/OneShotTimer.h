// A one-shot timer as the board's behaviours use it: started, restarted, stopped; whoever owns
// it says when it has fired.
#pragma once

class OneShotTimer {
 public:
  // Fires once, ms from now; starting it again starts it afresh.
  virtual void Start(unsigned ms) = 0;
  virtual void Stop() = 0;

 protected:
  ~OneShotTimer() = default;
};
