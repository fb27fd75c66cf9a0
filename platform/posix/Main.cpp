// Where a POSIX system starts the program: the Windows-style entry point, with this executable
// as its module and its arguments as the one command line Windows would give it.
#include <string>

#include "winapi.h"

namespace {

// Each argument apart by a space; one with blanks or quotes in it quoted as Windows quotes it
// (backslashes doubled before a quote, the quote escaped), so that the entry point splits the
// line back into the same arguments.
std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (i > 1) line += ' ';
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
      line += argument;
      continue;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : argument) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      backslashes = 0;
      line += c;
    }
    line.append(2 * backslashes, '\\');
    line += '"';
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine = CommandLineOf(argc, argv);
  return WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
