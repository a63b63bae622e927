#pragma once
// How long the result screen counts a song's coins up on screen: half a second
// at least (a score of 0 still shows its count), one second per 100 points, and
// no longer than 2.5 s (from a score of 250 on), so a big score never keeps the
// player waiting.

namespace mivo {

inline constexpr float kCoinCountUpMinSeconds = 0.5f;
inline constexpr float kCoinCountUpMaxSeconds = 2.5f;

float CoinCountUpSeconds(int score);

}  // namespace mivo
