/*
 * Clamps a score to a count length and keeps the shown number from falling: 40 points take 0.5 s,
 * 180 take 1.8 s.
 */
#include "ui/screens/result_count.h"

#include <algorithm>
#include <cmath>

namespace mivo {

double ResultCountSeconds(int score) {
    const double perHundred = static_cast<double>(score) / 100.0;
    if (perHundred < kResultCountShortest) return kResultCountShortest;
    return std::min(perHundred, kResultCountLongest);
}

int ResultCountShown(float value, int shown) {
    const int whole = static_cast<int>(std::floor(value));
    return whole > shown ? whole : shown;
}

}  // namespace mivo
