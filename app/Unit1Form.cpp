// The main window as designed: a fixed navy frame with a minimise button, centred on the desktop.
#include "Unit1.h"

const TFormDefinition Form1Definition = {
    .Left = 0,
    .Top = 0,
    .AlignWithMargins = true,
    .ParentCustomHint = false,
    .BiDiMode = TBiDiMode::bdLeftToRight,
    .ParentBiDiMode = false,
    .BorderIcons = biSystemMenu | biMinimize,
    .BorderStyle = TBorderStyle::bsSingle,
    .Caption = u"Tallyo_47",
    .ClientWidth = 428,
    .ClientHeight = 292,
    .Color = clNavy,
    .DoubleBuffered = true,
    .Font = {.Charset = TFontCharset::Ansi,
             .Color = clWindowText,
             .Height = -13,
             .Name = u"Arial",
             .Style = fsBold},
    .OldCreateOrder = false,
    .Position = TPosition::poDesktopCenter,
    .Visible = true,
    .PixelsPerInch = 96,
    .TextHeight = 16,
};
