// Reading the command line: one argument at a time, as Windows splits it, compared whole.
#include "CommandLine.h"

#include <string>

namespace {

// The argument that starts at `at`, its quotes taken off; `at` moves past it and the blanks after.
// Backslashes are plain unless a quote follows them: then each pair is one backslash, and an odd
// one out makes the quote a plain one.
std::string NextArgument(const char*& at) {
  std::string argument;
  bool quoted = false;
  while (*at && (quoted || (*at != ' ' && *at != '\t'))) {
    std::size_t backslashes = 0;
    while (*at == '\\') ++backslashes, ++at;
    if (*at != '"') {
      argument.append(backslashes, '\\');
      if (*at && (quoted || (*at != ' ' && *at != '\t'))) argument += *at++;
      continue;
    }
    argument.append(backslashes / 2, '\\');
    if (backslashes % 2) {
      argument += '"';
    } else {
      quoted = !quoted;
    }
    ++at;
  }
  while (*at == ' ' || *at == '\t') ++at;
  return argument;
}

bool HasArgument(const char* commandLine, const char* wanted) {
  if (!commandLine) return false;
  const char* at = commandLine;
  while (*at == ' ' || *at == '\t') ++at;
  while (*at) {
    if (NextArgument(at) == wanted) return true;
  }
  return false;
}

}  // namespace

bool AsksForFullScreen(const char* commandLine) { return HasArgument(commandLine, "--fullscreen"); }

bool AsksForKiosk(const char* commandLine) { return HasArgument(commandLine, "--kiosk"); }

bool AsksForHelp(const char* commandLine) { return HasArgument(commandLine, "--help"); }

bool AsksForVersion(const char* commandLine) { return HasArgument(commandLine, "--version"); }
