// What `--help` and `--version` show: the options, as the manual page has them, and the version.
#include "Usage.h"

// Both texts are built afresh on each call and returned by value; WinMain shows them and returns
// before Application is initialised, so neither may need a window.
String UsageText() {
  // The option names are typed by hand here and matched separately in CommandLine.cpp, so a change
  // to one needs the other.
  return u"Tallyo_47: click a number and hear it spoken in Russian.\n"
         u"\n"
         u"Options:\n"
         u"  --fullscreen  Start full screen.\n"
         u"  --kiosk       Start full screen and stay so, for a classroom: F11 and Esc do\n"
         u"                nothing and the window's close is refused; the session's end\n"
         u"                still ends the program.\n"
         u"  --practice[=RANGE]\n"
         u"                Start practising, after the greeting: the board says a number and\n"
         u"                the child finds its tile. RANGE is 0-10, 0-20, 0-100 or ordinals;\n"
         u"                without it, every number on the board.\n"
         u"  --help        Show these options and end.\n"
         u"  --version     Show the version and end.\n"
         u"Any other argument is ignored.";
}

String VersionText() {
  const char* version = TALLYO_VERSION;
  // The length stops before the terminating null, so a version "1.2" adds three characters.
  return u"Tallyo_47 " + String(version, version + std::char_traits<char>::length(version));
}
