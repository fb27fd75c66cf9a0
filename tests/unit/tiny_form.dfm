object Form1: TForm1
  Left = -5
  Top = 200
  ClientHeight = 127
  ClientWidth = 32768
  Caption = '9-'#1081
  Color = clRed
  Font.Color = $800000
  Font.Height = -129
  Font.Name = 'It''s' +
    ' Arial'
  Font.Style = [fsBold, fsItalic]
  BorderIcons = []
  Visible = False
  DoubleBuffered = True
  OnShow = FormShow
end
