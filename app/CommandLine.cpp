// Reading the command line: one argument at a time, as Windows splits it, compared whole.
#include "CommandLine.h"

#include <cstdio>
#include <optional>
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

// The first whole argument that `matches` takes, or none.
template <class Matches>
std::optional<std::string> FindArgument(const char* commandLine, Matches matches) {
  if (!commandLine) return std::nullopt;
  const char* at = commandLine;
  while (*at == ' ' || *at == '\t') ++at;
  while (*at) {
    std::string argument = NextArgument(at);
    if (matches(argument)) return argument;
  }
  return std::nullopt;
}

bool HasArgument(const char* commandLine, const char* wanted) {
  return FindArgument(commandLine, [&](const std::string& argument) { return argument == wanted; })
      .has_value();
}

}  // namespace

bool AsksForFullScreen(const char* commandLine) { return HasArgument(commandLine, "--fullscreen"); }

bool AsksForKiosk(const char* commandLine) { return HasArgument(commandLine, "--kiosk"); }

bool AsksForHelp(const char* commandLine) { return HasArgument(commandLine, "--help"); }

bool AsksForVersion(const char* commandLine) { return HasArgument(commandLine, "--version"); }

std::optional<PracticeRange> AsksForPractice(const char* commandLine) {
  constexpr std::string_view flag = "--practice", named = "--practice=";
  const std::optional<std::string> argument =
      FindArgument(commandLine, [&](const std::string& a) { return a == flag || a.starts_with(named); });
  if (!argument) return std::nullopt;
  if (*argument == flag) return PracticeRange::Everything;
  const std::string name = argument->substr(named.size());
  if (const std::optional<PracticeRange> range = PracticeRangeNamed(name)) return range;
  std::fprintf(stderr,
               "Tallyo_47: no practice range \"%s\" (0-10, 0-20, 0-100, ordinals); practising everything\n",
               name.c_str());
  return PracticeRange::Everything;
}
