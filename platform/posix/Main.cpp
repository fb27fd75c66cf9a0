// Where a POSIX system starts the program: the Windows-style entry point, with this executable
// as its module and no command line, as a desktop launcher starts it.
#include "winapi.h"

int main() {
  char noArguments[] = "";
  return WinMain(GetModuleHandleW(nullptr), nullptr, noArguments, SW_SHOWNORMAL);
}
