object Form1: TForm1
  Left = 0
  Top = 0
  AlignWithMargins = True
  ParentCustomHint = False
  BiDiMode = bdLeftToRight
  ParentBiDiMode = False
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Tallyo_47'
  ClientHeight = 292
  ClientWidth = 428
  Color = clNavy
  DoubleBuffered = True
  Font.Charset = ANSI_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  OldCreateOrder = False
  Position = poDesktopCenter
  Visible = True
  OnClose = FormClose
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 16
end
