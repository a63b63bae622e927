/*
 * Holds a slider's number so that what is stored has gone through Fit, which clamps, snaps to the
 * step and rounds. SetNormalized and StepBy only work out a candidate and hand it to Set, which
 * refuses non-finite input and reports whether the fitted result differs from the held one.
 * SetRange refits the held value, since new bounds can make it invalid.
 */
#include "platform/ui/slider_value.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Grid positions are computed in floats; a value within this share of a step of a
// grid point counts as on it (3 x 0.1 is 0.30000001, not past the third point).
constexpr double kGridSlack = 1e-4;

}  // namespace

SliderValue::SliderValue(SliderRange range, float value) {
    SetRange(range);
    // The fallback reads m_range, not the argument, because SetRange may have swapped or refused
    // the given bounds.
    m_value = Fit(std::isfinite(value) ? value : m_range.min);
}

bool SliderValue::SetRange(SliderRange range) {
    if (!std::isfinite(range.min) || !std::isfinite(range.max) || !std::isfinite(range.step) || range.step < 0) {
        PlatformLog::Warning(m_name + ": range " + std::to_string(range.min) + ".." + std::to_string(range.max) +
                             " step " + std::to_string(range.step) + " is not a range; keeping " +
                             std::to_string(m_range.min) + ".." + std::to_string(m_range.max));
        return false;
    }
    if (range.max < range.min) {
        PlatformLog::Warning(m_name + ": range " + std::to_string(range.min) + ".." + std::to_string(range.max) +
                             " runs backwards; using " + std::to_string(range.max) + ".." +
                             std::to_string(range.min));
        std::swap(range.min, range.max);
    }
    m_range = range;
    const float fitted = Fit(m_value);
    const bool changed = fitted != m_value;
    m_value = fitted;
    return changed;
}

float SliderValue::Fit(float value) const {
    float lo = m_range.min;
    float hi = m_range.max;
    // Bounds of 0.5..3.7 tighten to 1..3, so rounding cannot leave the range. A range with no
    // whole number in it, such as 0.2..0.8, keeps its own bounds.
    if (m_range.wholeNumbers && std::ceil(lo) <= std::floor(hi)) {
        lo = std::ceil(lo);
        hi = std::floor(hi);
    }
    float v = std::clamp(value, lo, hi);
    // A value at hi skips the grid, which keeps max reachable: with 0..10 and step 3, 9.9 snaps to
    // 9 but 10 stays 10. With 0..7 and step 4, 6.5 rounds up to 8 and is cut to 7.
    if (m_range.step > 0 && v < hi) {
        const double k = std::round((static_cast<double>(v) - lo) / m_range.step);
        v = std::min(hi, static_cast<float>(lo + k * m_range.step));
    }
    if (m_range.wholeNumbers) v = std::clamp(std::round(v), lo, hi);
    return v;
}

bool SliderValue::Set(float value) {
    if (!std::isfinite(value)) {
        PlatformLog::Warning(m_name + ": value " + std::to_string(value) + " is not a number; keeping " +
                             std::to_string(m_value));
        return false;
    }
    const float fitted = Fit(value);
    if (fitted == m_value) return false;
    m_value = fitted;
    return true;
}

float SliderValue::Normalized() const {
    const float span = m_range.max - m_range.min;
    // An empty range would divide by zero below.
    if (!(span > 0)) return 0;
    return std::clamp((m_value - m_range.min) / span, 0.0f, 1.0f);
}

bool SliderValue::SetNormalized(float share) {
    // Clamping would turn an infinity into a valid end of the track, so Set gets it as it is, to
    // refuse and log.
    if (!std::isfinite(share)) return Set(share);
    return Set(m_range.min + std::clamp(share, 0.0f, 1.0f) * (m_range.max - m_range.min));
}

float SliderValue::KeyStep() const {
    if (m_range.step > 0) return m_range.step;
    if (m_range.wholeNumbers) return 1;
    return (m_range.max - m_range.min) * kKeyShare;
}

bool SliderValue::StepBy(int presses) {
    if (presses == 0) return false;
    if (m_range.step > 0) {
        // From a value off the grid (max, or one set before the step), the first
        // press goes to the neighbouring grid point in that direction, not past it.
        const double k = (static_cast<double>(m_value) - m_range.min) / m_range.step;
        // On 0..10 with step 3, one press down from 10 has k = 3.33, rounded up to 4, less 1 is 3,
        // giving 9. Without the slack, a k of 2.9999999 would floor to 2 and a press up would land
        // on the point already held.
        const double from = presses > 0 ? std::floor(k + kGridSlack) : std::ceil(k - kGridSlack);
        return Set(static_cast<float>(m_range.min + (from + presses) * m_range.step));
    }
    return Set(m_value + static_cast<float>(presses) * KeyStep());
}

}  // namespace mivo
