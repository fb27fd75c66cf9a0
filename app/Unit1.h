// The main window: TForm1, its tile board and the handlers of the window and its tiles.
#pragma once

#include "board/TileTable.h"
#include "vcl/Forms.h"

using namespace vcl;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);

  TPanel* Tiles[TileCount];

  // The window's own events.
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // The board (board/Tiles.cpp).
  void BuildTiles();
  void LabelTiles();
  void FreeTiles();

  // What the tiles do under the mouse (board/TileEvents.cpp).
  void TileMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void TileMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TileMouseLeave(TObject* Sender);
  void TileClick(TObject* Sender);
};

extern TForm1* Form1;

// Set by the first pointer movement over a tile; the board is captioned from then on.
extern bool TilesLabelled;
// The recording name of the tile clicked last.
extern String SoundName;
