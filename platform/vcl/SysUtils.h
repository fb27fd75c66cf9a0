// Text and errors of the form layer: UTF-16 strings, integer formatting and the Exception class.
#pragma once

#include <exception>
#include <string>

namespace vcl {

// Captions and other platform text are UTF-16, as on Windows.
using String = std::u16string;

String IntToStr(int value);

// printf-style formatting of one integer; understands %i, %d and %%.
String Format(const String& format, int value);

String Utf8ToString(const std::string& text);
std::string StringToUtf8(const String& text);

// The one error type the form layer reports to the user.
class Exception : public std::exception {
 public:
  explicit Exception(String message) : message_(std::move(message)), utf8_(StringToUtf8(message_)) {}
  const String& Message() const { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  String message_;
  std::string utf8_;
};

}  // namespace vcl
