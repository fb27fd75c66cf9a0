// Opening the fonts text is drawn in: matched by family through fontconfig, or the font built
// into the program where the system has none of the family.
#include "SdlFonts.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "SdlText.h"
#include "winapi.h"

namespace sdl {

namespace {

struct FontFile {
  std::string path;
  bool bold = false;        // the file's face is bold already
  bool sameFamily = false;  // of the family asked for, not a substitute fontconfig chose
};

bool HasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
  return false;
}

FontFile MatchFontFile(const std::string& family, bool bold) {
  FontFile found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      found.path = reinterpret_cast<const char*>(file);
    }
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    found.bold = weight >= FC_WEIGHT_BOLD;
    found.sameFamily = HasFamily(match, family);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// Liberation Sans Bold, Arial's metric twin, carried in the executable; null if it is not.
TTF_Font* OpenBuiltInFace(int pixelHeight) {
  HRSRC found = FindResourceW(nullptr, L"LIBERATION_SANS_BOLD", RT_RCDATA);
  const void* bytes = found ? LockResource(LoadResource(nullptr, found)) : nullptr;
  if (!bytes) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(SizeofResource(nullptr, found)));
  return stream ? TTF_OpenFontRW(stream, 1, pixelHeight) : nullptr;
}

int PixelHeight(const backend::Font& font) {
  // A negative height is the character height; TTF sizes at 72 dpi are exactly that in pixels.
  return font.height < 0 ? -font.height : font.height;
}

}  // namespace

FontCache::~FontCache() {
  Settle();
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
}

FontCache::Key FontCache::KeyOf(const backend::Font& font) {
  return {font.name, PixelHeight(font), font.bold};
}

TTF_Font* FontCache::Open(const Key& key) {
  const auto& [family, pixelHeight, bold] = key;
  TTF_Font* opened = nullptr;
  const FontFile file = MatchFontFile(Utf8Of(family), bold);
  // The system's own face of that family and weight; else the built-in one, so that captions
  // never go missing whatever fonts the system has (the board asks only for bold Arial).
  if (file.sameFamily && (file.bold || !bold)) opened = TTF_OpenFont(file.path.c_str(), pixelHeight);
  if (!opened) opened = OpenBuiltInFace(pixelHeight);
  return opened;
}

void FontCache::OpenAhead(const std::vector<backend::Font>& fonts, std::function<void()> ready) {
  // Only fontconfig's start is worth a thread. Once it has started, or is starting, another font
  // (full screen's larger ones) opens in about a millisecond when first drawn; waiting here for
  // a thread of low priority on a busy machine would hold up the window instead.
  if (ahead_.joinable() || !fonts_.empty()) return;
  std::vector<Key> wanted;
  for (const backend::Font& font : fonts) {
    const Key key = KeyOf(font);
    if (!fonts_.count(key) && std::find(wanted.begin(), wanted.end(), key) == wanted.end())
      wanted.push_back(key);
  }
  if (wanted.empty()) return;
  try {
    // fontconfig's start, reading its configuration and its caches of every installed font, is
    // most of the first caption's cost: paid here, the first movement over the board does not wait.
    ahead_ = std::thread([this, wanted = std::move(wanted), ready = std::move(ready)] {
      pthread_setname_np(pthread_self(), "fonts ahead");
      // Nothing needs them before the pointer comes, a quarter of a second after the window
      // shows at the quickest: until then the X server showing the first picture and the
      // greeting's start go first. (On Linux a thread has a niceness of its own.)
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
      for (const Key& key : wanted) fonts_[key] = Open(key);
      if (ready) ready();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the fonts open when first drawn, as they would without the hint.
  }
}

void FontCache::Settle() {
  if (ahead_.joinable()) ahead_.join();
}

TTF_Font* FontCache::Get(const backend::Font& font) {
  Settle();
  const Key key = KeyOf(font);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  return fonts_[key] = Open(key);
}

}  // namespace sdl
