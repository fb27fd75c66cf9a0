/* The least an SDL2 program does to show a window: start SDL's video, create a window, paint
   its surface white with a black square, and again whenever the window is exposed or resized,
   until it is closed. startup_bench times it beside the program: the floor that Debian's SDL2
   itself sets (its libraries, SDL_Init, its window). */
#include <SDL.h>

static int paint(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return -1;
  const SDL_Rect square = {150, 90, 100, 100};
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_FillRect(surface, &square, SDL_MapRGB(surface->format, 0, 0, 0));
  return SDL_UpdateWindowSurface(window);
}

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  /* Drawn in software like the board: without this SDL would recreate the window for OpenGL. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 403, 287, 0);
  if (!window || paint(window) != 0) return 1;
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      paint(window);
  }
  SDL_Quit();
  return 0;
}
