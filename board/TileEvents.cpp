// How the tiles answer the mouse and the keys: the first movement or key captions the board,
// the hot tile (under the pointer, or moved to by the keys) lights up, a pressed tile shows red
// text, a click or Enter speaks the number or opens the home page, typed digits say their number.
#include <optional>
#include <utility>

#include "app/Unit1.h"
#include "board/HomePage.h"
#include "board/KeyboardNavigation.h"
#include "speech/Playback.h"
#include "winapi.h"

bool TilesLabelled = false;
String SoundName;

static int TileIndexOf(TObject* Sender) { return static_cast<TPanel*>(Sender)->Tag; }

void TForm1::LabelOnce() {
  if (!TilesLabelled) {
    LabelTiles();
    TilesLabelled = true;
  }
}

void TForm1::LightTile(int index) {
  if (HotTile >= 0 && HotTile != index) TileMouseLeave(Tiles[HotTile]);
  HotTile = index;
  TPanel* tile = Tiles[index];
  tile->SetColor(clWhite);
  tile->Font().SetColor(clNavy);
}

void TForm1::FocusTile(int index) {
  LightTile(index);
  SetActiveControl(Tiles[index]);
}

// Also how a screen reader's focus or action on a tile counts as input: it captions the board as
// the first key does.
void TForm1::TileEnter(TObject* Sender) {
  LabelOnce();
  const int index = TileIndexOf(Sender);
  if (index != HotTile) LightTile(index);
}

void TForm1::TileMouseMove(TObject* Sender, TShiftState, int, int) {
  LabelOnce();
  LightTile(TileIndexOf(Sender));
}

void TForm1::TileMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // In practice a right click is no press: it asks the question again.
  if (Button == TMouseButton::mbRight && Practising()) {
    FormMouseDown(Sender, Button, Shift, X, Y);
    return;
  }
  Tiles[TileIndexOf(Sender)]->Font().SetColor(clRed);
}

// The tile stays the hot one, unlit: the keys go on from it.
void TForm1::TileMouseLeave(TObject* Sender) {
  TPanel* tile = Tiles[TileIndexOf(Sender)];
  tile->SetColor(clNavy);
  tile->Font().SetColor(clWhite);
}

void TForm1::TileClick(TObject* Sender) {
  const int index = TileIndexOf(Sender);
  SoundName = u"NUM_" + IntToStr(index);
  // In practice a tile is an answer, and the home tile none.
  if (practice_) {
    practice_->Answer(index);
    return;
  }
  if (index == HomeTileIndex) {
    ShellExecuteA(static_cast<HWND>(Handle()), "open", HomePageUrl, nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }
  PlayRecordingFromMemory(SoundName);
}

static std::optional<TileMove> MoveOf(TKey key, TShiftState shift) {
  switch (key) {
    case TKey::vkLeft: return TileMove::Left;
    case TKey::vkRight: return TileMove::Right;
    case TKey::vkUp: return TileMove::Up;
    case TKey::vkDown: return TileMove::Down;
    case TKey::vkTab: return (shift & ssShift) ? TileMove::Previous : TileMove::Next;
    case TKey::vkHome: return TileMove::First;
    case TKey::vkEnd: return TileMove::Last;
    default: return std::nullopt;
  }
}

static bool Says(TKey key) { return key == TKey::vkReturn || key == TKey::vkSpace; }

void TForm1::SayTyped(int index) {
  keyPressedTile_ = -1;
  FocusTile(index);
  TileClick(Tiles[index]);
}

void TForm1::FormKeyDown(TObject*, TKey Key, TShiftState Shift, bool Repeat) {
  if (FullScreenKeyDown(Key, Shift, Repeat) || PracticeKeyDown(Key, Shift, Repeat)) return;
  // Keys with Ctrl or Alt belong to the desktop (Alt+F4 among them).
  if (!Tiles[0] || (Shift & (ssCtrl | ssAlt))) return;
  LabelOnce();
  if (Says(Key)) {
    // A held key says the number once, on its release.
    if (Repeat || HotTile < 0) return;
    keyPressedTile_ = HotTile;
    Tiles[HotTile]->Font().SetColor(clRed);
    return;
  }
  if (Key >= TKey::vk0 && Key <= TKey::vk9) {
    if (Repeat) return;
    if (const std::optional<int> tile =
            typedNumber_.Digit(static_cast<int>(Key) - static_cast<int>(TKey::vk0)))
      SayTyped(*tile);
    return;
  }
  const std::optional<TileMove> move = MoveOf(Key, Shift);
  if (!move) return;
  keyPressedTile_ = -1;  // moving on lets go of a tile held by Enter or Space
  // The first move only lights the first tile, unless it names a tile of its own.
  const bool absolute = *move == TileMove::First || *move == TileMove::Last;
  FocusTile(HotTile >= 0 || absolute ? TileAfterMove(HotTile >= 0 ? HotTile : 0, *move) : 0);
}

void TForm1::FormKeyUp(TObject*, TKey Key, TShiftState, bool) {
  if (!Tiles[0] || !Says(Key) || keyPressedTile_ < 0) return;
  const int index = std::exchange(keyPressedTile_, -1);
  FocusTile(index);  // the pressed look lasts while the key is down
  TileClick(Tiles[index]);
}

void TForm1::FormTimer(TObject*) {
  if (!Tiles[0]) return;
  const WindowTimers::Slot* due = timers_.Fired();
  if (due == &practiceTimer_) {
    if (practice_) practice_->TimerFired();
  } else if (const std::optional<int> tile = typedNumber_.Paused()) {
    SayTyped(*tile);
  }
}
