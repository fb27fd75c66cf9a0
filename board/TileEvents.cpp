// How the tiles answer the mouse: the first movement captions the board, the tile under the
// pointer lights up, a pressed tile shows red text, a click speaks the number or opens the home page.
#include "app/Unit1.h"
#include "board/HomePage.h"
#include "speech/Playback.h"
#include "winapi.h"

bool TilesLabelled = false;
String SoundName;

static int TileIndexOf(TObject* Sender) { return static_cast<TPanel*>(Sender)->Tag; }

void TForm1::TileMouseMove(TObject* Sender, TShiftState, int, int) {
  if (!TilesLabelled) {
    LabelTiles();
    TilesLabelled = true;
  }
  TPanel* tile = Tiles[TileIndexOf(Sender)];
  tile->SetColor(clWhite);
  tile->Font().SetColor(clNavy);
}

void TForm1::TileMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Tiles[TileIndexOf(Sender)]->Font().SetColor(clRed);
}

void TForm1::TileMouseLeave(TObject* Sender) {
  TPanel* tile = Tiles[TileIndexOf(Sender)];
  tile->SetColor(clNavy);
  tile->Font().SetColor(clWhite);
}

void TForm1::TileClick(TObject* Sender) {
  const int index = TileIndexOf(Sender);
  SoundName = u"NUM_" + IntToStr(index);
  if (index == HomeTileIndex) {
    ShellExecuteA(static_cast<HWND>(Handle()), "open", HomePageUrl, nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }
  PlayRecordingFromMemory(SoundName);
}
