// The sound service on a page: the recordings travel beside the program (fetched after the
// first paint, or carried in the one-file page) and the page plays them with Web Audio. A
// "WAVE" resource here holds its recording's name, so both ways of playing come down to a name.
#include <cstring>

#include "EmbeddedResources.h"
#include "WebPage.h"
#include "winapi.h"

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
  if (!sound || !(flags & SND_MEMORY)) return 0;
  const std::size_t size = EmbeddedBytesFrom(sound);
  if (size == 0) return 0;
  tallyo_page_play(sound, size);
  return 1;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound || (flags & SND_RESOURCE) != SND_RESOURCE) return 0;
  tallyo_page_play(sound, std::strlen(sound));
  return 1;
}
