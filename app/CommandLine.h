// What the program reads of its command line: whether to start full screen, or as a kiosk, or
// practising, and what; or to show its options or version instead. Any other argument is ignored.
#pragma once

#include <optional>

#include "board/PracticeOrder.h"

// The command line as the Windows entry point gets it, without the program's name: arguments
// apart by spaces or tabs, double quotes keeping spaces in one.
bool AsksForFullScreen(const char* commandLine);
// --kiosk: full screen, kept so until the session ends.
bool AsksForKiosk(const char* commandLine);
// --help and --version: the options or the version shown, and no window.
bool AsksForHelp(const char* commandLine);
bool AsksForVersion(const char* commandLine);

// --practice (everything) or --practice=0-10, 0-20, 0-100 or ordinals; the first of them counts.
// A range it does not know is said in one line on standard error, and everything practised.
std::optional<PracticeRange> AsksForPractice(const char* commandLine);
