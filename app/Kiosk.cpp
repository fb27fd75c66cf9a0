// A classroom's board is not left by a child: its close (the close button, Alt+F4) is refused.
// The session's end still closes it.
#include "app/Unit1.h"

void TForm1::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !Kiosk; }
