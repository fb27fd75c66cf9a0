// Creating, captioning and freeing the 113 tiles of the main window.
#include <string>

#include "app/Unit1.h"

// What a screen reader calls a tile from the start, whatever it shows: the number it says, the
// ordinal, or the home page by a name a listener can follow.
static String AccessibleNameOf(int index) {
  if (index >= 103 && index <= 111) return IntToStr(index - 102) + u"-\u0439";
  if (index == HomeTileIndex) return u"Homepage";
  return Utf8ToString(std::to_string(NumberOnTile(index)));
}

void TForm1::BuildTiles() {
  for (int i = 0; i < TileCount; ++i) {
    TPanel* tile = new TPanel(this);
    Tiles[i] = tile;
    tile->SetParent(this);  // from here the tile has the window's font: Arial, bold, 13 px
    tile->SetParentColor(false);
    tile->SetParentBackground(false);
    tile->SetDoubleBuffered(true);
    tile->SetCaption(u"");
    tile->SetCursor(TCursor::crHandPoint);
    tile->Font().SetName(u"Arial");
    tile->Font().SetColor(clWhite);
    tile->Font().SetHeight(-13);
    tile->Font().SetSize(10);
    tile->SetWidth(TileSize);
    tile->SetHeight(TileSize);
    tile->SetVisible(true);
    tile->Tag = i;
    tile->OnClick = Method<&TForm1::TileClick>(this);
    tile->OnMouseMove = Method<&TForm1::TileMouseMove>(this);
    tile->OnMouseDown = Method<&TForm1::TileMouseDown>(this);
    tile->OnMouseLeave = Method<&TForm1::TileMouseLeave>(this);
    tile->OnEnter = Method<&TForm1::TileEnter>(this);
    tile->SetAccessibleRole(i == HomeTileIndex ? TAccessibleRole::arLink : TAccessibleRole::arButton);
    tile->SetAccessibleName(AccessibleNameOf(i));

    const TileBounds bounds = BoundsOf(i);
    tile->SetLeft(bounds.left);
    tile->SetTop(bounds.top);
    if (bounds.fontSize != 10) tile->Font().SetSize(bounds.fontSize);
    if (bounds.width != TileSize) tile->SetWidth(bounds.width);
    tile->SetColor(PictureColorOf(i));
  }
  Invalidate();
}

void TForm1::LabelTiles() {
  for (int i = 0; i < TileCount; ++i) {
    TPanel* tile = Tiles[i];
    tile->SetCaption(Format(u"%i", i));
    tile->SetColor(clNavy);
    tile->Font().SetColor(clWhite);
    if (i == 101 || i == 102) {
      tile->SetCaption(Utf8ToString(std::to_string(NumberOnTile(i))));
    } else if (i >= 103 && i <= 111) {
      // The ordinals take their digit from the tile of that number: one to nine.
      tile->SetCaption(IntToStr(Tiles[i - 102]->Tag).substr(0, 1) + u"-\u0439");
    } else if (i == HomeTileIndex) {
      tile->SetCaption(u">>Homepage>>");
    }
  }
  Invalidate();
}

void TForm1::FreeTiles() {
  for (TPanel*& tile : Tiles) {
    if (tile) {
      delete tile;
      tile = nullptr;
    }
  }
}
