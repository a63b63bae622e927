#include "platform/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// One coordinate of the cubic from 0 to 1 through the control values p1, p2.
float Cubic(float s, float p1, float p2) {
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

float CubicSlope(float s, float p1, float p2) {
    const float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear: return t;
        case Kind::Stepped: return t >= 1 ? 1.0f : 0.0f;
        case Kind::Bezier: break;
    }
    // x(s) rises monotonically while x1, x2 lie in 0..1, so bisection always
    // finds the one s; a few Newton steps first make it cheap in the usual case.
    float s = t;
    for (int i = 0; i < 4; ++i) {
        const float slope = CubicSlope(s, x1, x2);
        if (std::fabs(slope) < 1e-6f) break;
        s = std::clamp(s - (Cubic(s, x1, x2) - t) / slope, 0.0f, 1.0f);
    }
    if (std::fabs(Cubic(s, x1, x2) - t) > 1e-5f) {
        float lo = 0, hi = 1;
        for (int i = 0; i < 30 && hi - lo > 1e-6f; ++i) {
            s = (lo + hi) / 2;
            (Cubic(s, x1, x2) < t ? lo : hi) = s;
        }
        s = (lo + hi) / 2;
    }
    return Cubic(s, y1, y2);
}

}  // namespace mivo
