#include "platform/tween/ease.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace mivo {
namespace {

constexpr double kPi = std::numbers::pi;
// The usual Back overshoot: the curve dips 10 % below its start.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// Elastic: a third of a turn per tenth of the curve.
constexpr double kElastic = 2 * kPi / 3;

double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5 ? std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                           : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InElastic: return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
        case Ease::OutElastic: return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
    }
    assert(false && "Unknown ease");
    return t;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // The ends are pinned: the elastic formulas miss them by 2^-11 (OutElastic(1)
    // = 1 + 2^-11) and others by rounding, yet a finished tween must sit exactly on
    // its target.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    return static_cast<float>(Curve(ease, t));
}

}  // namespace mivo
