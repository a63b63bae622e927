/*
 * Turns a score into seconds of counting: 180 gives 1.8, a negative score 0.5.
 */
#include "economy/coin_count_up.h"

#include <algorithm>

namespace mivo {

float CoinCountUpSeconds(int score) {
    const float seconds = static_cast<float>(score) / 100.0f;
    return std::max(kCoinCountUpMinSeconds, std::min(seconds, kCoinCountUpMaxSeconds));
}

}  // namespace mivo
