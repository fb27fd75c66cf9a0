// The fonts text is drawn in, opened once: by family through fontconfig, else the built-in face;
// those the window expects can be opened ahead on a short-lived thread.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "backend.h"

namespace sdl {

// Opened fonts, looked up by family name through fontconfig. A family the system lacks, or has
// only in a lighter weight than asked, is drawn in the built-in Liberation Sans Bold.
// FreeType's library inside SDL_ttf and fontconfig's start are not for two threads at once: while
// fonts are being opened ahead, the cache is theirs, and every other call waits for them first.
class FontCache {
 public:
  FontCache() = default;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  // Starts opening these fonts (fontconfig's start with them) on a thread of their own, unless
  // fonts have been opened, or are being opened, already: then they open when first drawn.
  // ready runs on that thread as its last step, so that the owner can call Settle without
  // waiting.
  void OpenAhead(const std::vector<backend::Font>& fonts, std::function<void()> ready);
  // Waits for the fonts being opened ahead, if any, and ends their thread.
  void Settle();
  // Null only if not even the built-in font opens; text is then left out, never an error.
  TTF_Font* Get(const backend::Font& font);

 private:
  using Key = std::tuple<backend::Text, int, bool>;  // family, pixel height, bold
  static Key KeyOf(const backend::Font& font);
  static TTF_Font* Open(const Key& key);

  std::map<Key, TTF_Font*> fonts_;
  std::thread ahead_;  // opening fonts ahead, until settled
};

}  // namespace sdl
