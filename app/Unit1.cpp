// The main window's life: constructed with its size, shown with its board, closed with it freed.
#include "Unit1.h"

#include "speech/Greeting.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner, Form1Definition) {
  // The handlers the designed window names for its show and close events.
  OnShow = Method<&TForm1::FormShow>(this);
  OnClose = Method<&TForm1::FormClose>(this);

  for (TPanel*& tile : Tiles) tile = nullptr;
  // The outer size replaces the designed client size; Form1 already refers to this window.
  Form1->SetHeight(308);
  Form1->SetWidth(405);
  // A frame thicker than the classic one would clip the board; grow the window instead.
  SetMinClientSize(BoardClientWidth, BoardClientHeight);
}

void TForm1::FormShow(TObject*) {
  const int hour = LocalHour();
  BuildTiles();
  Greet(hour);
}

void TForm1::FormClose(TObject*, TCloseAction&) { FreeTiles(); }
