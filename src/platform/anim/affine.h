#pragma once
// A 2D affine map (rotation, scale, shear and translation) as the skeleton uses
// it: a bone's world map is its parent's map times its local map.
//
//   | a  b  tx |   x' = a*x + b*y + tx
//   | c  d  ty |   y' = c*x + d*y + ty

#include "platform/engine/math.h"

namespace mivo {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // This map after `inner`: (*this * inner).Apply(p) == Apply(inner.Apply(p)).
    Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + b * inner.c,  a * inner.b + b * inner.d,
                c * inner.a + d * inner.c,  c * inner.b + d * inner.d,
                a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
    }
    // Scale, then rotate (degrees, counter-clockwise), then translate: the order of
    // Transform, so a bone reads like a scene object.
    static Affine2 FromPose(Vec2 position, float rotationDegrees, Vec2 scale);
};

}  // namespace mivo
