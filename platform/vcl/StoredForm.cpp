// The binary stored-form reader: a byte cursor, one reader per kind of value, and a table from
// property name to the field of the definition it sets.
#include "StoredForm.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace vcl {
namespace {

// The value-type bytes our properties use, in the classic numbering.
enum ValueType : std::uint8_t {
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaSet = 11,
  vaLString = 12,
  vaWString = 18,
  vaUTF8String = 20,
};

// Every value type there is, so that a known one our properties do not take is "wrong", not
// "unknown".
constexpr const char* kValueTypeNames[] = {
    "null",       "list",   "int8",     "int16",  "int32",       "extended",    "string",
    "ident",      "False",  "True",     "binary", "set",         "long string", "nil",
    "collection", "single", "currency", "date",   "wide string", "int64",       "UTF-8 string"};

[[noreturn]] void Malformed(const std::string& what) {
  throw Exception(u"Invalid form stream: " + Utf8ToString(what));
}

// Single-byte text as stored; the converter writes only ASCII there, other bytes are taken as Latin-1.
String Widen(const std::string& bytes) { return String(bytes.begin(), bytes.end()); }

// Reads the stream front to back, little-endian, never past its end.
class ByteCursor {
 public:
  ByteCursor(const void* bytes, std::size_t size)
      : bytes_(static_cast<const unsigned char*>(bytes)), size_(size) {}

  std::size_t Offset() const { return offset_; }

  // count items of unitSize bytes each, checked without multiplying, so no count can overflow it.
  const unsigned char* Take(std::size_t count, std::size_t unitSize = 1) {
    if (count > (size_ - offset_) / unitSize) {
      Malformed("truncated at byte " + std::to_string(offset_) + " of " + std::to_string(size_));
    }
    const unsigned char* at = bytes_ + offset_;
    offset_ += count * unitSize;
    return at;
  }

  std::uint32_t Unsigned(std::size_t width) {
    const unsigned char* at = Take(width);
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = value << 8 | at[i];
    return value;
  }

  std::string Bytes(std::size_t count) {
    const unsigned char* at = Take(count);
    return std::string(reinterpret_cast<const char*>(at), count);
  }

  std::string ShortString() { return Bytes(Unsigned(1)); }

  String Utf16(std::size_t units) {
    const unsigned char* at = Take(units, 2);
    String text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(at[2 * i] | at[2 * i + 1] << 8);
    return text;
  }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

template <class T>
struct Named {
  std::string_view name;
  T value;
};

// One property's value: its type byte, then its payload read as the kind the property takes.
class Value {
 public:
  Value(ByteCursor& in, const std::string& property) : in_(in), property_(property) {
    const std::size_t at = in.Offset();
    type_ = in.Unsigned(1);
    if (type_ >= std::size(kValueTypeNames)) {
      Malformed("unknown value type " + std::to_string(type_) + " at byte " + std::to_string(at) +
                " (property " + property_ + ")");
    }
  }

  int Integer() {
    switch (type_) {
      case vaInt8: return static_cast<std::int8_t>(in_.Unsigned(1));
      case vaInt16: return static_cast<std::int16_t>(in_.Unsigned(2));
      case vaInt32: return static_cast<std::int32_t>(in_.Unsigned(4));
      default: WrongType("an integer");
    }
  }

  bool Boolean() {
    if (type_ != vaTrue && type_ != vaFalse) WrongType("True or False");
    return type_ == vaTrue;
  }

  String Text() {
    switch (type_) {
      case vaString: return Widen(in_.ShortString());
      case vaLString: return Widen(in_.Bytes(in_.Unsigned(4)));
      case vaUTF8String: return Utf8ToString(in_.Bytes(in_.Unsigned(4)));
      case vaWString: return in_.Utf16(in_.Unsigned(4));
      default: WrongType("a string");
    }
  }

  std::string Identifier() {
    if (type_ != vaIdent) WrongType("an identifier");
    return in_.ShortString();
  }

  template <class T, std::size_t N>
  T Enumeration(const Named<T> (&names)[N]) {
    return Find(Identifier(), names);
  }

  // A set of flags: its members as identifiers, up to an empty one.
  template <std::size_t N>
  unsigned Flags(const Named<unsigned> (&names)[N]) {
    if (type_ != vaSet) WrongType("a set");
    unsigned flags = 0;
    for (std::string member = in_.ShortString(); !member.empty(); member = in_.ShortString()) {
      flags |= Find(member, names);
    }
    return flags;
  }

  // A colour is stored by name when it has one, else as its integer value.
  template <std::size_t N>
  TColor Color(const Named<TColor> (&names)[N]) {
    if (type_ == vaIdent) return Find(in_.ShortString(), names);
    return static_cast<TColor>(Integer());
  }

 private:
  [[noreturn]] void WrongType(const char* expected) const {
    Malformed("property " + property_ + " takes " + expected + ", not a value of type " +
              kValueTypeNames[type_]);
  }

  template <class T, std::size_t N>
  T Find(const std::string& identifier, const Named<T> (&names)[N]) const {
    for (const Named<T>& name : names) {
      if (name.name == identifier) return name.value;
    }
    Malformed("unknown identifier " + identifier + " for property " + property_);
  }

  ByteCursor& in_;
  const std::string& property_;
  std::uint8_t type_;
};

constexpr Named<TColor> kColors[] = {{"clBlack", clBlack},           {"clNavy", clNavy},
                                     {"clWhite", clWhite},           {"clRed", clRed},
                                     {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
                                     {"clBtnShadow", clBtnShadow},   {"clBtnHighlight", clBtnHighlight}};
constexpr Named<TFontCharset> kCharsets[] = {{"ANSI_CHARSET", TFontCharset::Ansi},
                                             {"DEFAULT_CHARSET", TFontCharset::Default}};
constexpr Named<unsigned> kFontStyles[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
constexpr Named<unsigned> kBorderIcons[] = {{"biSystemMenu", biSystemMenu},
                                            {"biMinimize", biMinimize},
                                            {"biMaximize", biMaximize},
                                            {"biHelp", biHelp}};
constexpr Named<TBorderStyle> kBorderStyles[] = {{"bsNone", TBorderStyle::bsNone},
                                                 {"bsSingle", TBorderStyle::bsSingle},
                                                 {"bsSizeable", TBorderStyle::bsSizeable},
                                                 {"bsDialog", TBorderStyle::bsDialog}};
constexpr Named<TPosition> kPositions[] = {{"poDesigned", TPosition::poDesigned},
                                           {"poDesktopCenter", TPosition::poDesktopCenter},
                                           {"poScreenCenter", TPosition::poScreenCenter}};
constexpr Named<TBiDiMode> kBiDiModes[] = {{"bdLeftToRight", TBiDiMode::bdLeftToRight},
                                           {"bdRightToLeft", TBiDiMode::bdRightToLeft}};

struct Property {
  std::string_view name;
  void (*set)(Value& value, TFormDefinition& form);
};

// The properties a form takes from its stream, and what each one sets.
constexpr Property kProperties[] = {
    {"Left", [](Value& v, TFormDefinition& f) { f.Left = v.Integer(); }},
    {"Top", [](Value& v, TFormDefinition& f) { f.Top = v.Integer(); }},
    {"AlignWithMargins", [](Value& v, TFormDefinition& f) { f.AlignWithMargins = v.Boolean(); }},
    {"ParentCustomHint", [](Value& v, TFormDefinition& f) { f.ParentCustomHint = v.Boolean(); }},
    {"BiDiMode", [](Value& v, TFormDefinition& f) { f.BiDiMode = v.Enumeration(kBiDiModes); }},
    {"ParentBiDiMode", [](Value& v, TFormDefinition& f) { f.ParentBiDiMode = v.Boolean(); }},
    {"BorderIcons", [](Value& v, TFormDefinition& f) { f.BorderIcons = v.Flags(kBorderIcons); }},
    {"BorderStyle", [](Value& v, TFormDefinition& f) { f.BorderStyle = v.Enumeration(kBorderStyles); }},
    {"Caption", [](Value& v, TFormDefinition& f) { f.Caption = v.Text(); }},
    {"ClientHeight", [](Value& v, TFormDefinition& f) { f.ClientHeight = v.Integer(); }},
    {"ClientWidth", [](Value& v, TFormDefinition& f) { f.ClientWidth = v.Integer(); }},
    {"Color", [](Value& v, TFormDefinition& f) { f.Color = v.Color(kColors); }},
    {"DoubleBuffered", [](Value& v, TFormDefinition& f) { f.DoubleBuffered = v.Boolean(); }},
    {"Font.Charset", [](Value& v, TFormDefinition& f) { f.Font.Charset = v.Enumeration(kCharsets); }},
    {"Font.Color", [](Value& v, TFormDefinition& f) { f.Font.Color = v.Color(kColors); }},
    {"Font.Height", [](Value& v, TFormDefinition& f) { f.Font.Height = v.Integer(); }},
    {"Font.Name", [](Value& v, TFormDefinition& f) { f.Font.Name = v.Text(); }},
    {"Font.Style", [](Value& v, TFormDefinition& f) { f.Font.Style = v.Flags(kFontStyles); }},
    {"OldCreateOrder", [](Value& v, TFormDefinition& f) { f.OldCreateOrder = v.Boolean(); }},
    {"Position", [](Value& v, TFormDefinition& f) { f.Position = v.Enumeration(kPositions); }},
    {"Visible", [](Value& v, TFormDefinition& f) { f.Visible = v.Boolean(); }},
    {"OnShow", [](Value& v, TFormDefinition& f) { f.OnShow = Widen(v.Identifier()); }},
    {"OnClose", [](Value& v, TFormDefinition& f) { f.OnClose = Widen(v.Identifier()); }},
    {"PixelsPerInch", [](Value& v, TFormDefinition& f) { f.PixelsPerInch = v.Integer(); }},
    {"TextHeight", [](Value& v, TFormDefinition& f) { f.TextHeight = v.Integer(); }},
};

const Property* FindProperty(const std::string& name) {
  for (const Property& property : kProperties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace

TFormDefinition ReadFormDefinition(const void* bytes, std::size_t size) {
  if (size < 4 || std::memcmp(bytes, "TPF0", 4) != 0) Malformed("the signature TPF0 is missing");
  ByteCursor in(bytes, size);
  in.Take(4);
  TFormDefinition form;
  const std::string className = in.ShortString();
  form.ClassName = Widen(className);
  form.Name = Widen(in.ShortString());
  for (std::string name = in.ShortString(); !name.empty(); name = in.ShortString()) {
    const Property* property = FindProperty(name);
    if (!property) Malformed(className + " has no property " + name);
    Value value(in, name);
    property->set(value, form);
  }
  if (in.Unsigned(1) != 0) Malformed("child components are not supported; " + className + " stores none");
  return form;
}

}  // namespace vcl
