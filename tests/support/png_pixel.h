#pragma once
// Reading back one pixel of a screenshot the hosts saved.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <optional>
#include <string>

namespace mivo::test_support {

// The colour of one pixel (x right, y down) of a PNG, or none when it cannot be read.
inline std::optional<std::array<int, 3>> PixelOfPng(const std::string& path, int x, int y) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<std::array<int, 3>> colour;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        colour = std::array<int, 3>{p[0], p[1], p[2]};
    }
    SDL_FreeSurface(rgba);
    return colour;
}

}  // namespace mivo::test_support
