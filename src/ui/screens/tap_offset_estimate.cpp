/*
 * Reduces taps and clicks to one offset in two filtering passes: pairing by distance to the
 * nearest click, then a cut around the median. Each pass adds what it drops to discarded, so used
 * plus discarded equals the number of taps on every return path. Callers must check ok first,
 * since offsetSeconds is also filled in when the spread is too wide.
 */
#include "ui/screens/tap_offset_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mivo {
namespace {

// Sorts its own copy, so the caller's order survives; values must not be empty, which the kMinTaps
// checks ensure.
double Median(std::vector<double> values) {
    const std::size_t n = values.size();
    std::sort(values.begin(), values.end());
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Signed distance from `tap` to the nearest click (infinity with no clicks).
double NearestError(const std::vector<double>& clicks, double tap) {
    double best = std::numeric_limits<double>::infinity();
    for (double click : clicks) {
        if (std::abs(tap - click) < std::abs(best)) best = tap - click;
    }
    return best;
}

}  // namespace

TapOffsetEstimate EstimateTapOffset(const std::vector<double>& clicks, const std::vector<double>& taps,
                                    double beatSeconds) {
    TapOffsetEstimate result;
    // The negated test also catches NaN.
    if (!(beatSeconds > 0.0)) {
        result.discarded = static_cast<int>(taps.size());
        return result;
    }
    std::vector<double> errors;
    const double window = TapOffsetEstimate::kPairingShare * beatSeconds;
    for (double tap : taps) {
        const double error = NearestError(clicks, tap);
        if (std::isfinite(error) && std::abs(error) <= window) errors.push_back(error);
    }
    result.discarded = static_cast<int>(taps.size() - errors.size());
    if (static_cast<int>(errors.size()) < TapOffsetEstimate::kMinTaps) {
        result.used = static_cast<int>(errors.size());
        return result;
    }

    const double median = Median(errors);
    std::vector<double> deviations;
    deviations.reserve(errors.size());
    for (double e : errors) deviations.push_back(std::abs(e - median));
    const double mad = Median(deviations);
    // With a MAD of 4 ms the scaled limit is about 17.8 ms, so the 20 ms floor applies; with 10 ms
    // it is about 44.5 ms. Without the floor, a MAD of 0 would drop every tap off the median.
    const double limit = std::max(TapOffsetEstimate::kOutlierMads * TapOffsetEstimate::kMadScale * mad,
                                  TapOffsetEstimate::kMinOutlierSeconds);
    std::vector<double> kept;
    for (double e : errors) {
        if (std::abs(e - median) <= limit) kept.push_back(e);
    }
    result.discarded += static_cast<int>(errors.size() - kept.size());
    result.used = static_cast<int>(kept.size());
    if (result.used < TapOffsetEstimate::kMinTaps) return result;

    result.offsetSeconds = Median(kept);
    std::vector<double> spread;
    for (double e : kept) spread.push_back(std::abs(e - result.offsetSeconds));
    result.spreadSeconds = TapOffsetEstimate::kMadScale * Median(spread);
    result.ok = result.spreadSeconds <= TapOffsetEstimate::kMaxSpreadSeconds;
    return result;
}

}  // namespace mivo
