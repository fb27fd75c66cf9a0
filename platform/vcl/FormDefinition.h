// A form's designed properties: what its stored definition says, applied by the form's constructor.
#pragma once

#include "Graphics.h"

namespace vcl {

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum class TPosition { poDesigned, poDesktopCenter, poScreenCenter };
enum class TBiDiMode { bdLeftToRight, bdRightToLeft };

struct TFontDefinition {
  TFontCharset Charset = TFontCharset::Default;
  TColor Color = clWindowText;
  int Height = -11;
  String Name = u"Tahoma";
  TFontStyles Style = 0;
};

struct TFormDefinition {
  int Left = 0, Top = 0;
  bool AlignWithMargins = false;
  bool ParentCustomHint = true;
  TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
  bool ParentBiDiMode = true;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  String Caption;
  int ClientWidth = 0, ClientHeight = 0;
  TColor Color = clBtnFace;
  bool DoubleBuffered = false;
  TFontDefinition Font;
  bool OldCreateOrder = false;
  TPosition Position = TPosition::poDesigned;
  bool Visible = false;
  int PixelsPerInch = 96;
  int TextHeight = 13;
  // The stored form's class and object names ("TForm1", "Form1").
  String ClassName, Name;
  // Names of the form's published methods that handle its show and close events; empty for none.
  String OnShow, OnClose;
};

}  // namespace vcl
