#pragma once
// Reading back the pictures the headless host draws of the play field: the pixel
// at a world point of the 540 x 960 field view (the camera the gameplay scene
// uses), and whether it shows only the plain background colour.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/engine/math.h"

namespace mivo::test_support {

struct FieldView {
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    static constexpr float kOrthoSize = 8.9f;
    static constexpr Vec2 kCameraAt{0, -1.1f};
};

struct Pixel {
    int r, g, b;
};

inline Pixel PixelAt(SDL_Surface* surface, Vec2 world) {
    using V = FieldView;
    const float ppu = V::kHeight / (2 * V::kOrthoSize);
    const int x = static_cast<int>(std::lround((world.x - V::kCameraAt.x) * ppu + V::kWidth / 2.0f));
    const int y = static_cast<int>(std::lround(V::kHeight / 2.0f - (world.y - V::kCameraAt.y) * ppu));
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// Within 3 of each channel of `colour`: antialiasing and rounding stay below that.
inline bool ShowsOnly(Pixel p, Color colour) {
    auto near = [](int a, float b) { return std::abs(a - static_cast<int>(std::lround(b * 255))) <= 3; };
    return near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b);
}

}  // namespace mivo::test_support
