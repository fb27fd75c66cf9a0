// The window full screen and back: F11 either way, Esc back to the window. Neither key is one of
// the board's: it stays as it was, picture or captions. A kiosk stays full screen.
#include "app/Unit1.h"

bool TForm1::FullScreenKeyDown(TKey Key, TShiftState Shift, bool Repeat) {
  if (Key != TKey::vkF11 && Key != TKey::vkEscape) return false;
  if (Kiosk || Repeat || (Shift & (ssCtrl | ssAlt))) return true;
  if (Key == TKey::vkF11) {
    SetFullScreen(!FullScreen());
  } else if (FullScreen()) {
    SetFullScreen(false);
  }
  return true;
}
