// The stored-form reader: the committed main-window form, the converter's exact bytes for a small
// form, and the faults a malformed stream is rejected with.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FormDefinitionChecks.h"
#include "vcl/StoredForm.h"

using namespace vcl;

namespace {

// The layout spelled out byte by byte, independently of the converter and the reader.
std::string LittleEndian(std::uint64_t value, int bytes) {
  // Emits the low byte first. A negative value arrives in two's complement, so -5 in one byte is
  // FB and -129 in two bytes is 7F FF.
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}
// One byte (a type tag or a length), then the rest. Built by appending: a literal + a temporary
// string makes GCC 12 at -O3 warn falsely (-Wrestrict).
std::string Prefixed(char first, std::string_view rest) { return std::string(1, first).append(rest); }
// The length is a single byte, so the text can be at most 255 bytes long.
std::string Short(std::string_view text) { return Prefixed(static_cast<char>(text.size()), text); }
// A tag and one signed byte, so -5 becomes 02 FB. The wider integers differ only in tag and byte
// count: 200 as Int16 is 03 C8 00.
std::string Int8(int value) { return Prefixed('\x02', LittleEndian(value, 1)); }
std::string Int16(int value) { return Prefixed('\x03', LittleEndian(value, 2)); }
std::string Int32(std::int64_t value) { return Prefixed('\x04', LittleEndian(value, 4)); }
std::string Int64(std::int64_t value) { return Prefixed('\x13', LittleEndian(value, 8)); }
std::string Str(std::string_view text) { return Prefixed('\x06', Short(text)); }
// Unlike Str, the length takes four bytes, so the text may be longer than 255.
std::string LongStr(std::string_view text) {
  return Prefixed('\x0C', LittleEndian(text.size(), 4).append(text));
}
std::string Utf8Str(std::string_view text) {
  return Prefixed('\x14', LittleEndian(text.size(), 4).append(text));
}
// The length counts UTF-16 units, not bytes: the same caption stores 3 and is followed by 6 bytes.
std::string WideStr(std::u16string_view text) {
  std::string out = Prefixed('\x12', LittleEndian(text.size(), 4));
  for (char16_t unit : text) out += LittleEndian(unit, 2);
  return out;
}
// Laid out like Str and told apart only by the tag, which is how the reader can refuse a string
// where it wants an identifier.
std::string Ident(std::string_view name) { return Prefixed('\x07', Short(name)); }
// The tag is the whole value; no payload follows.
const std::string False = "\x08", True = "\x09";
// Members are short strings with no tag of their own, and a zero length ends the list, so an empty
// set is just 0B 00.
std::string Set(std::initializer_list<std::string_view> members) {
  std::string out = "\x0B";
  for (std::string_view member : members) out += Short(member);
  // Added as a char because a "\0" literal would count as empty text and append nothing.
  return out + '\0';
}
// The property name carries no type tag, only its length; the value brings its own tag.
std::string Prop(std::string_view name, const std::string& value) { return Short(name) + value; }
// A form stream with no child components: properties, the empty name, the empty child list.
std::string Form(const std::string& properties) {
  // The signature and the two names take 4 + 7 + 6 = 17 bytes, so properties start at offset 17.
  // The first closing zero ends the properties and the second ends the child list.
  return "TPF0" + Short("TForm1") + Short("Form1") + properties + std::string(2, '\0');
}

// What the converter must make of tests/unit/tiny_form.dfm: the smallest type for each integer,
// a wide string for non-ASCII text, an integer colour written in hex, '' and + in a string.
std::string TinyForm() {
  // The numbers sit at the edges of the integer types: 127 is the last to fit one byte, 200 and
  // -129 need two, and 32768 is the first to need four. The order of the properties matters, since
  // the converter's output is compared with this byte by byte.
  return Form(Prop("Left", Int8(-5)) + Prop("Top", Int16(200)) + Prop("ClientHeight", Int8(127)) +
              Prop("ClientWidth", Int32(32768)) + Prop("Caption", WideStr(u"9-\u0439")) +
              Prop("Color", Ident("clRed")) + Prop("Font.Color", Int32(0x800000)) +
              Prop("Font.Height", Int16(-129)) + Prop("Font.Name", Str("It's Arial")) +
              Prop("Font.Style", Set({"fsBold", "fsItalic"})) + Prop("BorderIcons", Set({})) +
              Prop("Visible", False) + Prop("DoubleBuffered", True) + Prop("OnShow", Ident("FormShow")));
}

TFormDefinition Read(const std::string& stream) { return ReadFormDefinition(stream.data(), stream.size()); }

// The message a stream is rejected with; empty when it is read without complaint.
std::string Rejection(const std::string& stream) {
  // An accepted stream yields an empty message, in which no expected text can be found, so a fault
  // that goes unnoticed fails the caller's check. An exception of an unrelated type is not caught
  // here and fails the test itself.
  try {
    Read(stream);
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}

TEST(StoredFormTest, CommittedMainFormReadsAsDesigned) {
  // The expected values are written out by hand, so a change to the committed form has to be
  // repeated here.
  TFormDefinition designed;
  designed.ClassName = u"TForm1";
  designed.Name = u"Form1";
  designed.Left = 0;
  designed.Top = 0;
  designed.AlignWithMargins = true;
  designed.ParentCustomHint = false;
  designed.BiDiMode = TBiDiMode::bdLeftToRight;
  designed.ParentBiDiMode = false;
  designed.BorderIcons = biSystemMenu | biMinimize;
  designed.BorderStyle = TBorderStyle::bsSingle;
  designed.Caption = u"Tallyo_47";
  designed.ClientHeight = 292;
  designed.ClientWidth = 428;
  designed.Color = clNavy;
  designed.DoubleBuffered = true;
  designed.Font = {
      .Charset = TFontCharset::Ansi, .Color = clWindowText, .Height = -13, .Name = u"Arial", .Style = fsBold};
  designed.OldCreateOrder = false;
  designed.Position = TPosition::poDesktopCenter;
  designed.Visible = true;
  designed.OnClose = u"FormClose";
  designed.OnShow = u"FormShow";
  designed.PixelsPerInch = 96;
  designed.TextHeight = 16;

  ExpectSameFormDefinition(Read(ReadWholeFile(TALLYO_FORM_BINARY)), designed);
}

TEST(StoredFormTest, ConverterWritesTheLayoutByteForByte) {
  const std::string converted = ReadWholeFile(TALLYO_TINY_FORM_BINARY);
  // Comparing sizes first keeps the loop's index inside both strings and catches extra bytes at
  // the end, which the loop alone would not notice.
  ASSERT_EQ(converted.size(), TinyForm().size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    ASSERT_EQ(static_cast<unsigned char>(converted[i]), static_cast<unsigned char>(TinyForm()[i]))
        << "first difference at byte " << i;
  }
}

TEST(StoredFormTest, ReadsEachKindOfValue) {
  // Fields not set here keep the defaults of TFormDefinition, just as properties absent from the
  // stream should.
  TFormDefinition expected;
  expected.ClassName = u"TForm1";
  expected.Name = u"Form1";
  expected.Left = -5;
  expected.Top = 200;
  expected.ClientHeight = 127;
  expected.ClientWidth = 32768;
  expected.Caption = u"9-\u0439";
  expected.Color = clRed;
  // Stored as the number 0x800000 rather than by name, so this checks that a numeric colour equals
  // its named constant.
  expected.Font.Color = clNavy;
  expected.Font.Height = -129;
  expected.Font.Name = u"It's Arial";
  expected.Font.Style = fsBold | fsItalic;
  expected.BorderIcons = 0;
  expected.Visible = false;
  expected.DoubleBuffered = true;
  expected.OnShow = u"FormShow";

  ExpectSameFormDefinition(Read(TinyForm()), expected);
}

TEST(StoredFormTest, TextAndColoursReadFromEveryFormTheyMayBeStoredIn) {
  struct Case {
    std::string caption;
    String expected;
  };
  // The last character is D0 B9 in UTF-8 and the single unit 0439 in UTF-16; both must come out as
  // the same String.
  for (const Case& c : {Case{Str("Tallyo_47"), u"Tallyo_47"}, Case{LongStr("Tallyo_47"), u"Tallyo_47"},
                        Case{Utf8Str("9-\xD0\xB9"), u"9-\u0439"}, Case{WideStr(u"9-\u0439"), u"9-\u0439"}}) {
    EXPECT_EQ(Read(Form(Prop("Caption", c.caption))).Caption, c.expected);
  }
  struct Colour {
    std::string value;
    TColor expected;
  };
  // System colours have their top byte set, so clBtnFace, FF00000F in hex, is stored as the
  // negative 32-bit number -16777201. Zero in a one-byte integer shows that the width of the
  // integer does not matter.
  for (const Colour& c : {Colour{Ident("clBtnFace"), clBtnFace}, Colour{Int32(-16777201), clBtnFace},
                          Colour{Int8(0), clBlack}, Colour{Ident("clWhite"), clWhite}}) {
    EXPECT_EQ(Read(Form(Prop("Color", c.value))).Color, c.expected);
  }
}

// Tries each proper prefix, from no bytes at all to the stream lacking only the zero that ends the
// child list. Below 4 bytes the signature itself is incomplete, which is reported as missing
// rather than truncated.
TEST(StoredFormTest, EveryTruncationIsRejected) {
  const std::string whole = TinyForm();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::string message = Rejection(whole.substr(0, size));
    const char* expected = size < 4 ? "signature TPF0 is missing" : "truncated";
    EXPECT_NE(message.find(expected), std::string::npos) << size << " bytes: \"" << message << '"';
  }
}

TEST(StoredFormTest, MalformedStreamsAreRejectedNamingTheFault) {
  struct Case {
    const char* what;
    std::string stream;
    const char* message;
  };
  // Most rows put one bad property into an otherwise whole form. In the first of them the value's
  // tag is at byte 22: 17 bytes before the properties, then 5 for the length and text of "Left".
  // The overlong strings claim up to 4294967295 units with almost nothing behind them. The child
  // component row keeps 18 bytes of an empty form, up to the zero that ends its properties, so
  // that TPanel stands where the child list begins.
  const Case cases[] = {
      {"no signature", "TPF1" + Form("").substr(4), "signature TPF0 is missing"},
      {"not a form at all", "RIFF" + LittleEndian(4, 4) + "WAVE", "signature TPF0 is missing"},
      {"unknown value type", Form(Prop("Left", "\x15")), "unknown value type 21 at byte 22 (property Left)"},
      {"unknown value type 255", Form(Prop("Color", "\xFF")), "unknown value type 255"},
      {"property the form lacks", Form(Prop("Width", Int16(405))), "TForm1 has no property Width"},
      {"event the form lacks", Form(Prop("OnCreate", Ident("FormCreate"))), "has no property OnCreate"},
      {"string for an integer", Form(Prop("Left", Str("0"))),
       "property Left takes an integer, not a value of type string"},
      {"int64 for an integer", Form(Prop("Top", Int64(1))),
       "property Top takes an integer, not a value of type int64"},
      {"integer for a string", Form(Prop("Caption", Int8(1))), "property Caption takes a string"},
      {"identifier for a flag", Form(Prop("Visible", Ident("Yes"))), "property Visible takes True or False"},
      {"identifier for a set", Form(Prop("BorderIcons", Ident("biMinimize"))),
       "property BorderIcons takes a set"},
      {"string for a handler", Form(Prop("OnShow", Str("FormShow"))), "property OnShow takes an identifier"},
      {"unknown colour", Form(Prop("Color", Ident("clPurple"))),
       "unknown identifier clPurple for property Color"},
      {"unknown set member", Form(Prop("BorderIcons", Set({"biSystemMenu", "biClose"}))),
       "unknown identifier biClose"},
      {"unknown position", Form(Prop("Position", Ident("poMainFormCenter"))),
       "unknown identifier poMainFormCenter"},
      {"unknown charset", Form(Prop("Font.Charset", Ident("RUSSIAN_CHARSET"))),
       "unknown identifier RUSSIAN_CHARSET"},
      {"wide string longer than the stream", Form(Prop("Caption", "\x12\xFF\xFF\xFF\xFF")), "truncated"},
      {"long string longer than the stream", Form(Prop("Caption", "\x0C\xFF\xFF\xFF\x7F")), "truncated"},
      {"a child component",
       Form("").substr(0, 18) + Short("TPanel") + Short("Tile0") + std::string(2, '\0') + '\0',
       "child components are not supported"},
  };
  for (const Case& c : cases) {
    const std::string message = Rejection(c.stream);
    // Looks for a part of the message, so a row may quote just the words that identify its fault.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": \"" << message << '"';
  }
}

}  // namespace
