// The floor of what a window costs on this system: an SDL window of w x h with the renderer the
// game would pick, presenting cleared frames for a while. Measurements compare the game with it.
#include "platform/sdl/Painter.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

namespace sdl {

bool RunEmptyWindow(int w, int h, double seconds, std::string& error) {
    PreferRendererOfThisSystem();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return error = SDL_GetError(), false;
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    bool ok = renderer != nullptr;
    if (!ok) error = SDL_GetError();
    Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (ok && SDL_GetTicks64() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

} // namespace sdl
