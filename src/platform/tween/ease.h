#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out.
//
// Every curve is exactly 0 at 0 and exactly 1 at 1 (a tween's last frame lands on
// its target exactly); inputs outside 0..1 are clamped. In between, the Back curves
// overshoot (InBack dips to about -0.1, OutBack peaks near 1.1) and the Elastic ones
// swing past 0 or 1; Bounce stays within 0..1.

namespace mivo {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InElastic,
    OutElastic,
};

float ApplyEase(Ease ease, float t);

}  // namespace mivo
