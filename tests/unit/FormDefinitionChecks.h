// Test helpers for stored forms: reading a stream from a file, and comparing two definitions field
// by field so that a failure names the field that differs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "vcl/FormDefinition.h"

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void ExpectSameFormDefinition(const vcl::TFormDefinition& actual,
                                     const vcl::TFormDefinition& expected) {
  EXPECT_EQ(actual.ClassName, expected.ClassName);
  EXPECT_EQ(actual.Name, expected.Name);
  EXPECT_EQ(actual.Left, expected.Left);
  EXPECT_EQ(actual.Top, expected.Top);
  EXPECT_EQ(actual.AlignWithMargins, expected.AlignWithMargins);
  EXPECT_EQ(actual.ParentCustomHint, expected.ParentCustomHint);
  EXPECT_EQ(actual.BiDiMode, expected.BiDiMode);
  EXPECT_EQ(actual.ParentBiDiMode, expected.ParentBiDiMode);
  EXPECT_EQ(actual.BorderIcons, expected.BorderIcons);
  EXPECT_EQ(actual.BorderStyle, expected.BorderStyle);
  EXPECT_EQ(actual.Caption, expected.Caption);
  EXPECT_EQ(actual.ClientWidth, expected.ClientWidth);
  EXPECT_EQ(actual.ClientHeight, expected.ClientHeight);
  EXPECT_EQ(actual.Color, expected.Color);
  EXPECT_EQ(actual.DoubleBuffered, expected.DoubleBuffered);
  EXPECT_EQ(actual.Font.Charset, expected.Font.Charset);
  EXPECT_EQ(actual.Font.Color, expected.Font.Color);
  EXPECT_EQ(actual.Font.Height, expected.Font.Height);
  EXPECT_EQ(actual.Font.Name, expected.Font.Name);
  EXPECT_EQ(actual.Font.Style, expected.Font.Style);
  EXPECT_EQ(actual.OldCreateOrder, expected.OldCreateOrder);
  EXPECT_EQ(actual.Position, expected.Position);
  EXPECT_EQ(actual.Visible, expected.Visible);
  EXPECT_EQ(actual.OnShow, expected.OnShow);
  EXPECT_EQ(actual.OnClose, expected.OnClose);
  EXPECT_EQ(actual.PixelsPerInch, expected.PixelsPerInch);
  EXPECT_EQ(actual.TextHeight, expected.TextHeight);
}
