#pragma once
// A picture as the scene uses it: which art resource, how large in the world,
// which point sits on the object's position, and which part of the picture
// (for atlases).

#include <string>

#include "platform/engine/math.h"

namespace mivo {

struct Sprite {
    // Resource name without extension ("art/test/star" finds art/test/star.svg).
    // Empty: a plain rectangle in the renderer's colour.
    std::string picture;
    // World units at scale 1.
    Vec2 size{1, 1};
    // The point of the picture on the object's position, 0..1 from its bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    // The part of the picture shown, as fractions of its width and height from
    // its bottom-left (x, y = left, bottom, as Rect). The whole picture by default.
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace mivo
