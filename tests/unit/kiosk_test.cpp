// A kiosk board, over the headless backend: F11 and Esc change nothing, the window's close is
// refused, and the session's end closes it all the same. Without the kiosk both close.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"

namespace {

class KioskTest : public ShownMainWindowTest {
 protected:
  static void Press(TKey key) {
    Form1->KeyPressed(key, 0, false);
    Form1->KeyReleased(key, 0);
  }
  static bool Closed() { return Tile(0) == nullptr; }  // closing frees the board
};

TEST_F(KioskTest, F11AndEscAskNothingAndTheBoardStaysAsItWas) {
  Form1->Kiosk = true;
  Form1->FullScreenChanged(true, 1920, 1080);
  Press(TKey::vkEscape);
  Press(TKey::vkF11);
  EXPECT_TRUE(headless::FullScreenRequests().empty());
  EXPECT_FALSE(TilesLabelled);
  EXPECT_EQ(Form1->HotTile, -1);
}

TEST_F(KioskTest, TheCloseIsRefusedAndTheSessionsEndClosesIt) {
  Form1->Kiosk = true;
  Form1->CloseRequested();
  EXPECT_FALSE(Closed());
  Form1->SessionEnding();
  EXPECT_TRUE(Closed());
}

TEST_F(KioskTest, WithoutTheKioskTheCloseAndTheSessionsEndBothClose) {
  for (const bool sessionEnds : {false, true}) {
    SCOPED_TRACE(sessionEnds ? "the session's end" : "the close");
    delete Form1;
    Form1 = nullptr;
    Application->CreateForm(Form1);
    Form1->Show();
    if (sessionEnds) {
      Form1->SessionEnding();
    } else {
      Form1->CloseRequested();
    }
    EXPECT_TRUE(Closed());
  }
}

}  // namespace
