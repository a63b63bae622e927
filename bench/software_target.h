#pragma once
// The software renderer on an offscreen ARGB8888 surface, as the headless backend
// draws; `renderer` is null (and the bench should skip) when SDL cannot make one.

#include <SDL.h>

namespace mivo::bench {

struct SoftwareTarget {
    SoftwareTarget(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

}  // namespace mivo::bench
