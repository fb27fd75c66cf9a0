// Any bytes into the text conversions, read once as UTF-8 and once as UTF-16: what comes out is
// well formed, and only what was malformed is replaced.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Require.h"
#include "vcl/SysUtils.h"

namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether the unit at `at` is half of a surrogate pair.
bool IsPaired(const vcl::String& text, std::size_t at) {
  if (IsHigh(text[at])) return at + 1 < text.size() && IsLow(text[at + 1]);
  return IsLow(text[at]) && at > 0 && IsHigh(text[at - 1]);
}

bool IsWellFormed(const vcl::String& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((IsHigh(text[i]) || IsLow(text[i])) && !IsPaired(text, i)) return false;
  }
  return true;
}

void CheckAsUtf8(const std::string& bytes) {
  const vcl::String text = vcl::Utf8ToString(bytes);
  Require(IsWellFormed(text), "UTF-8 decodes to well-formed UTF-16");
  Require(text.size() <= bytes.size(), "at most one unit a byte");
  const std::string encoded = vcl::StringToUtf8(text);
  Require(vcl::Utf8ToString(encoded) == text, "what was encoded decodes back unchanged");
  if (text.find(u'\uFFFD') == vcl::String::npos)
    Require(encoded == bytes, "well-formed UTF-8 goes both ways");
}

void CheckAsUtf16(const std::uint8_t* bytes, std::size_t size) {
  vcl::String units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
  const vcl::String back = vcl::Utf8ToString(vcl::StringToUtf8(units));
  Require(back.size() == units.size(), "each unit or pair comes back as one unit or pair");
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool lone = (IsHigh(units[i]) || IsLow(units[i])) && !IsPaired(units, i);
    Require(back[i] == (lone ? u'\uFFFD' : units[i]), "only a lone surrogate is replaced");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  CheckAsUtf8(std::string(reinterpret_cast<const char*>(bytes), size));
  CheckAsUtf16(bytes, size);
  return 0;
}
