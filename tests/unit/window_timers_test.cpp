// The window's one timer shared by several one-shot timers: set for whichever is due first, and
// for one alone exactly as that one would set it.
#include <gtest/gtest.h>

#include <vector>

#include "board/WindowTimers.h"

namespace {

// The window's timer: what it was last set to, 0 when stopped.
class FakeWindowTimer : public OneShotTimer {
 public:
  void Start(unsigned ms) override { setMs.push_back(ms); }
  void Stop() override { setMs.push_back(0); }
  unsigned Now() const { return setMs.empty() ? 0 : setMs.back(); }
  std::vector<unsigned> setMs;
};

class WindowTimersTest : public testing::Test {
 protected:
  FakeWindowTimer window;
  WindowTimers timers{window};
  WindowTimers::Slot typed{timers}, practice{timers};
};

TEST_F(WindowTimersTest, OneTimerAloneSetsTheWindowsAsItsOwn) {
  typed.Start(1000);
  typed.Start(1000);
  typed.Stop();
  EXPECT_EQ(window.setMs, (std::vector<unsigned>{1000, 1000, 0}));
  typed.Start(1000);
  EXPECT_EQ(timers.Fired(), &typed);
  EXPECT_FALSE(typed.Running());
  EXPECT_EQ(window.Now(), 0u);
}

TEST_F(WindowTimersTest, TheWindowsTimerIsSetForTheFirstDue) {
  practice.Start(8000);
  typed.Start(1000);
  EXPECT_EQ(window.Now(), 1000u);
  EXPECT_EQ(timers.Fired(), &typed);
  // Set again for what is left of the other: no longer than it was asked for, hardly less.
  EXPECT_LE(window.Now(), 8000u);
  EXPECT_GT(window.Now(), 7000u);
  EXPECT_TRUE(practice.Running());
  EXPECT_EQ(timers.Fired(), &practice);
  EXPECT_EQ(window.Now(), 0u);
}

TEST_F(WindowTimersTest, StoppingTheFirstDueSetsTheWindowsForTheNext) {
  typed.Start(1000);
  practice.Start(300);
  EXPECT_EQ(window.Now(), 300u);
  practice.Stop();
  EXPECT_LE(window.Now(), 1000u);
  EXPECT_GT(window.Now(), 0u);
  typed.Stop();
  EXPECT_EQ(window.Now(), 0u);
}

TEST_F(WindowTimersTest, RestartingTheFirstDueLaterLetsTheOtherGoFirst) {
  typed.Start(1000);
  practice.Start(500);
  practice.Start(5000);
  EXPECT_LE(window.Now(), 1000u);
  EXPECT_GT(window.Now(), 0u);
  EXPECT_EQ(timers.Fired(), &typed);
}

TEST_F(WindowTimersTest, AFiringWithNoneRunningIsNobodys) {
  EXPECT_EQ(timers.Fired(), nullptr);
  typed.Start(10);
  typed.Stop();
  EXPECT_EQ(timers.Fired(), nullptr);
}

}  // namespace
