// The least an SDL program does to show its first frame: a window of the game's starting size on
// a 1024 x 768 screen, its own surface filled in the picture's grey and shown, then events
// waited for until it is ended. The reference for the window's start and its memory.
#include <SDL.h>

int main(int /*argc*/, char** /*argv*/) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("MINIMAL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 170, 170, 170));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
