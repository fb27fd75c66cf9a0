// The main window: TForm1, its tile board and the handlers of the window and its tiles.
#pragma once

#include "board/TileTable.h"
#include "board/TypedNumber.h"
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
  // A tile has the keyboard focus: moved to by the keys, or asked for by a screen reader.
  void TileEnter(TObject* Sender);

  // What the keys do (board/TileEvents.cpp).
  void FormKeyDown(TObject* Sender, TKey Key, TShiftState Shift, bool Repeat);
  void FormKeyUp(TObject* Sender, TKey Key, TShiftState Shift, bool Repeat);
  void FormTimer(TObject* Sender);
  // F11 and Esc, which put the window full screen and back (app/FullScreen.cpp); false for
  // every other key.
  bool FullScreenKeyDown(TKey Key, TShiftState Shift, bool Repeat);

  // A classroom's board (app/Kiosk.cpp): full screen from the start, F11 and Esc do nothing and
  // the window's close is refused, until the session ends.
  bool Kiosk = false;
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // The tile last moved to, by the mouse or the keys; -1 until one is.
  int HotTile = -1;

 private:
  // The typed number's pause, timed by the window's timer.
  class PauseTimer final : public TypedNumber::Timer {
   public:
    explicit PauseTimer(TForm& form) : form_(form) {}
    void Start(unsigned ms) override { form_.SetTimer(ms); }
    void Stop() override { form_.KillTimer(); }

   private:
    TForm& form_;
  };

  void LabelOnce();
  // Gives the tile the hover look and makes it the hot one; the one hot before gets its leave look.
  void LightTile(int index);
  // Lights the tile and gives it the keyboard focus, which a screen reader follows; the mouse
  // lights tiles without it.
  void FocusTile(int index);
  void SayTyped(int index);

  PauseTimer pauseTimer_{*this};
  TypedNumber typedNumber_{pauseTimer_};
  int keyPressedTile_ = -1;  // Enter or Space went down on it and is not up yet
};

extern TForm1* Form1;

// Set by the first pointer movement over a tile; the board is captioned from then on.
extern bool TilesLabelled;
// The recording name of the tile clicked last.
extern String SoundName;
