#pragma once
// Volume rules shared by both audio backends, so a volume means the same in each.

#include <algorithm>
#include <cmath>

namespace mivo {

// Volumes are 0..1. Out-of-range values (a tween overshooting) are clamped; NaN
// is treated as silence rather than passed to a mixer.
inline float ClampVolume01(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace mivo
