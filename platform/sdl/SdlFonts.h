// The fonts text is drawn in, opened once: by family through fontconfig, else the built-in face.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <tuple>

#include "backend.h"

namespace sdl {

// Opened fonts, looked up by family name through fontconfig. A family the system lacks, or has
// only in a lighter weight than asked, is drawn in the built-in Liberation Sans Bold.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  // Null only if not even the built-in font opens; text is then left out, never an error.
  TTF_Font* Get(const backend::Font& font);

 private:
  using Key = std::tuple<backend::Text, int, bool>;  // family, pixel height, bold
  std::map<Key, TTF_Font*> fonts_;
};

}  // namespace sdl
