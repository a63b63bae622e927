/*
 * Builds a map from a pose in closed form; zero rotation skips the trigonometry, keeping c = 1 and
 * s = 0 exact.
 */
#include "platform/anim/affine.h"

#include <cmath>
#include <numbers>

namespace mivo {

Affine2 Affine2::FromPose(Vec2 position, float rotationDegrees, Vec2 scale) {
    float c = 1, s = 0;
    if (rotationDegrees != 0) {
        const float r = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(r);
        s = std::sin(r);
    }
    return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position.x, position.y};
}

}  // namespace mivo
