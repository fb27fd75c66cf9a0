// Integer formatting and UTF-8 <-> UTF-16 conversion for the form layer.
#include "SysUtils.h"

#include <string_view>

namespace vcl {

String IntToStr(int value) {
  const std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

String Format(const String& format, int value) {
  String out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    const char16_t spec = i + 1 < format.size() ? format[i + 1] : u'\0';
    ++i;
    if (spec == u'i' || spec == u'd') {
      out += IntToStr(value);
    } else if (spec == u'%') {
      out += u'%';
    } else {
      throw Exception(u"Format '" + format + u"' invalid or incompatible with argument");
    }
  }
  return out;
}

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The bytes a well-formed sequence may have second after its lead: narrower than 80..BF after
// E0, ED, F0 and F4, which is what keeps out overlong forms, surrogates and code points past
// U+10FFFF. Length 0 for bytes that never lead.
struct Lead {
  int length;
  unsigned char secondMin, secondMax;
};

Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from `at` form a well-formed sequence (its length), or else the longest start
// of one (the malformed part, at least one byte, that one U+FFFD stands for) as a negative count.
int SequenceAt(std::string_view text, std::size_t at) {
  const Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
  if (lead.length <= 1) return lead.length == 1 ? 1 : -1;
  int taken = 1;
  for (; taken < lead.length && at + taken < text.size(); ++taken) {
    const auto byte = static_cast<unsigned char>(text[at + taken]);
    const bool fits = taken == 1 ? byte >= lead.secondMin && byte <= lead.secondMax : IsContinuation(byte);
    if (!fits) break;
  }
  return taken == lead.length ? taken : -taken;
}

void AppendCodePoint(String& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  const int length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static constexpr unsigned char kLeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadBits[length] | (code >> (6 * (length - 1))));
  for (int k = length - 2; k >= 0; --k) out += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Each malformed sequence becomes one U+FFFD and decoding goes on with the byte after it, the
// way the Unicode standard recommends and mature converters do.
String Utf8ToString(const std::string& text) {
  String out;
  for (std::size_t i = 0; i < text.size();) {
    const int length = SequenceAt(text, i);
    if (length < 0) {
      out += kReplacement;
      i += static_cast<std::size_t>(-length);
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    AppendCodePoint(out, code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// A surrogate without its partner becomes U+FFFD; the unit after it is read afresh.
std::string StringToUtf8(const String& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

}  // namespace vcl
