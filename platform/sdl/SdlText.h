// The window's UTF-16 text as the UTF-8 that SDL's window and message box calls take.
#pragma once

#include <SDL.h>

#include <string>

#include "backend.h"

namespace sdl {

inline std::string Utf8Of(const backend::Text& text) {
  char* converted = SDL_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(text.c_str()),
                                     (text.size() + 1) * sizeof(char16_t));
  std::string out = converted ? converted : "";
  SDL_free(converted);
  return out;
}

}  // namespace sdl
