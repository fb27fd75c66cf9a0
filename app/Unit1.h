// The main window: TForm1, its tile board and the handlers of the window and its tiles.
#pragma once

#include <optional>

#include "board/Practice.h"
#include "board/TileTable.h"
#include "board/TypedNumber.h"
#include "board/WindowTimers.h"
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

  // Practice (app/Practising.cpp): the board asks a number, the child finds its tile. Started
  // before the window is shown, the first question follows the greeting.
  void StartPractice(PracticeRange range);
  void StopPractice();
  bool Practising() const { return practice_.has_value(); }
  // F2, which starts and leaves practice, and R, which asks its question again; false for
  // every other key.
  bool PracticeKeyDown(TKey Key, TShiftState Shift, bool Repeat);
  // A right click on the board, on a tile or between them, asks practice's question again.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // The tile last moved to, by the mouse or the keys; -1 until one is.
  int HotTile = -1;

 private:
  // The window's one timer, which the typed number's pause and practice's waits share.
  class WindowTimer final : public OneShotTimer {
   public:
    explicit WindowTimer(TForm& form) : form_(form) {}
    void Start(unsigned ms) override { form_.SetTimer(ms); }
    void Stop() override { form_.KillTimer(); }

   private:
    TForm& form_;
  };

  // What practice does to the board: says recordings, marks and lights tiles.
  class PracticeBoard final : public Practice::Board {
   public:
    explicit PracticeBoard(TForm1& form) : form_(form) {}
    void Say(const std::string& recording) override;
    unsigned LengthMs(const std::string& recording) const override;
    void Mark(int tile, bool marked) override;
    void Light(int tile) override;
    void Tell(const PracticeNews& news) override;

   private:
    TForm1& form_;
  };

  void LabelOnce();
  // Gives the tile the hover look and makes it the hot one; the one hot before gets its leave look.
  void LightTile(int index);
  // Lights the tile and gives it the keyboard focus, which a screen reader follows; the mouse
  // lights tiles without it.
  void FocusTile(int index);
  void SayTyped(int index);

  void BeginPractice(unsigned afterMs);
  // The window is shown and greets for the hour: practice asked for already begins after it.
  void PracticeShown(int hour);

  WindowTimer windowTimer_{*this};
  WindowTimers timers_{windowTimer_};
  WindowTimers::Slot pauseTimer_{timers_};
  WindowTimers::Slot practiceTimer_{timers_};
  TypedNumber typedNumber_{pauseTimer_};
  PracticeBoard practiceBoard_{*this};
  PracticeRange practiceRange_ = PracticeRange::Everything;
  bool practiceWanted_ = false;  // asked for before the window was shown
  std::optional<Practice> practice_;
  int keyPressedTile_ = -1;  // Enter or Space went down on it and is not up yet
};

extern TForm1* Form1;

// Set by the first pointer movement over a tile; the board is captioned from then on.
extern bool TilesLabelled;
// The recording name of the tile clicked last.
extern String SoundName;
