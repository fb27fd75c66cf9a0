/* Preloaded into the program by startup_phases: notes the moment each start-up step of SDL
   begins and ends, as CLOCK_MONOTONIC nanoseconds, one "name begin end" line per call, appended
   to the file TALLYO_PHASES_FILE names. Only the bench sets that variable. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* Seconds are widened to 64 bits before scaling, so the product cannot overflow a 32-bit time_t: 2
   s and 5 ns give 2000000005. */
static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

/* Opening in append mode and closing on each call gets every line out even if the process later
   ends abruptly. With the variable unset, or the file not openable, nothing is recorded and the
   program carries on. */
static void note(const char* name, int64_t begin, int64_t end) {
  const char* path = getenv("TALLYO_PHASES_FILE");
  FILE* file = path ? fopen(path, "a") : NULL;
  if (!file) return;
  fprintf(file, "%s %lld %lld\n", name, (long long)begin, (long long)end);
  fclose(file);
}

/* Every library is loaded and relocated before any constructor runs. */
__attribute__((constructor)) static void loaded(void) {
  /* One reading serves as both begin and end, since this marks a moment, not a span. */
  const int64_t t = now_ns();
  note("loaded", t, t);
}

/* Defines a function under the library's own name, which the dynamic linker finds first because
   this object is preloaded; RTLD_NEXT then skips it to reach the real one. The lookup comes before
   begin is read, and the end time is taken before note opens the file, so neither counts towards
   the call's span. */
#define WRAP(ret, name, params, args)                    \
  ret name params {                                      \
    static ret(*real) params;                            \
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name); \
    const int64_t begin = now_ns();                      \
    ret result = real args;                              \
    note(#name, begin, now_ns());                        \
    return result;                                       \
  }

/* Incomplete types are enough, as the wrappers only pass these pointers on. */
typedef struct SDL_Window SDL_Window;
typedef struct SDL_AudioSpec SDL_AudioSpec;
/* The parentheses keep a parameter list with commas a single macro argument. */
WRAP(int, SDL_Init, (uint32_t flags), (flags))
WRAP(int, TTF_Init, (void), ())
WRAP(SDL_Window*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, uint32_t f),
     (t, x, y, w, h, f))
WRAP(int, SDL_UpdateWindowSurface, (SDL_Window * w), (w))
typedef struct SDL_Surface SDL_Surface;
WRAP(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * w), (w))
WRAP(int, SDL_GetWindowWMInfo, (SDL_Window * w, void* info), (w, info))
WRAP(int, SDL_InitSubSystem, (uint32_t flags), (flags))
WRAP(uint32_t, SDL_OpenAudioDevice, (const char* d, int c, const SDL_AudioSpec* w, SDL_AudioSpec* o, int a),
     (d, c, w, o, a))

#define WRAP_VOID(name, params, args)                    \
  void name params {                                     \
    static void(*real) params;                           \
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name); \
    const int64_t begin = now_ns();                      \
    real args;                                           \
    note(#name, begin, now_ns());                        \
  }

WRAP_VOID(SDL_ShowWindow, (SDL_Window * w), (w))
WRAP_VOID(SDL_SetWindowSize, (SDL_Window * w, int width, int height), (w, width, height))
WRAP_VOID(SDL_SetWindowPosition, (SDL_Window * w, int x, int y), (w, x, y))
