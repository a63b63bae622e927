/*
 * Computes centred rectangles: the game's area inside an output, trimmed in width or height to
 * stay within the allowed shapes, and a window's place on the usable desktop.
 */
#include "platform/host/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace mivo {

PixelRect FitGameArea(int outW, int outH) {
    outW = std::max(outW, 1);
    outH = std::max(outH, 1);
    int w = outW;
    int h = outH;
    // Rounded towards the range: never wider than the widest shape, never taller
    // than the narrowest, not even by a pixel.
    if (w > h * kWidestGameAspect) w = static_cast<int>(std::floor(h * kWidestGameAspect));
    if (h > w / kNarrowestGameAspect) h = static_cast<int>(std::floor(w / kNarrowestGameAspect));
    // A side that was floored to 0 is raised to one pixel, so the area is never empty.
    w = std::clamp(w, 1, outW);
    h = std::clamp(h, 1, outH);
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

PixelRect PlaceWindow(const PixelRect& usable, int width, int height, bool sizeAsked) {
    if (!sizeAsked && usable.w > 0 && usable.h > 0) {
        // Shrinks only, keeping the shape: 540 x 960 on a usable 1280 x 800 gets scale 0.75, so
        // 405 x 720.
        const double scale = std::min({1.0, 0.9 * usable.h / height, 0.9 * usable.w / width});
        width = std::max(1, static_cast<int>(std::floor(width * scale)));
        height = std::max(1, static_cast<int>(std::floor(height * scale)));
    }
    const int x = usable.x + std::max(0, (usable.w - width) / 2);
    const int y = usable.y + std::max(0, (usable.h - height) / 2);
    return {x, y, width, height};
}

}  // namespace mivo
