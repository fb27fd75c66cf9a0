// The main window's life: constructed with its size, shown with its board, closed with it freed.
#include "Unit1.h"

#include "speech/Greeting.h"

TForm1* Form1 = nullptr;

// The methods the stored form (Unit1.dfm) may name as handlers of the window's own events.
static TPublishedMethods PublishedMethodsOf(TForm1* form) {
  return {{u"FormShow", Method<&TForm1::FormShow>(form)}, {u"FormClose", Method<&TForm1::FormClose>(form)}};
}

TForm1::TForm1(TComponent* owner) : TForm(owner, u"TFORM1", PublishedMethodsOf(this)) {
  for (TPanel*& tile : Tiles) tile = nullptr;
  // The outer size replaces the designed client size; Form1 already refers to this window.
  Form1->SetHeight(308);
  Form1->SetWidth(405);
  // A frame thicker than the classic one would clip the board; grow the window instead.
  SetMinClientSize(BoardClientWidth, BoardClientHeight);
  OnKeyDown = Method<&TForm1::FormKeyDown>(this);
  OnKeyUp = Method<&TForm1::FormKeyUp>(this);
  OnTimer = Method<&TForm1::FormTimer>(this);
  OnCloseQuery = Method<&TForm1::FormCloseQuery>(this);
  OnMouseDown = Method<&TForm1::FormMouseDown>(this);
}

void TForm1::FormShow(TObject*) {
  const int hour = LocalHour();
  BuildTiles();
  Greet(hour);
  PracticeShown(hour);
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  StopPractice();
  FreeTiles();
}
