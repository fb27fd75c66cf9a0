// The error box: SDL's message box where a display allows, and always a line on standard error;
// and what the user asked for, on standard output.
#include <SDL.h>

#include <cerrno>
#include <cstdio>

#include "SdlText.h"
#include "backend.h"

namespace backend {

void ShowErrorBox(const Text& title, const Text& message) {
  // Before the program has named itself, say who is speaking.
  const std::string title8 = title.empty() ? program_invocation_short_name : sdl::Utf8Of(title);
  const std::string message8 = sdl::Utf8Of(message);
  std::fprintf(stderr, "%s: %s\n", title8.c_str(), message8.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title8.c_str(), message8.c_str(), nullptr);
}

// Asked for from a terminal, as a Linux program's options are: the text alone, no box.
void ShowInformation(const Text&, const Text& message) {
  std::fputs(sdl::Utf8Of(message).c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace backend
