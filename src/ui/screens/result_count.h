#pragma once
// The arithmetic of the result window's score count, apart from the window so a
// table of scores can pin it.
//
// The count runs linearly from 0 to the score S: 0.5 s while S / 100 is below
// 0.5, else S / 100 seconds but never more than 2.5 (one second per 100 points,
// 2.5 s from 250 on). The number shown is the whole part of the tween's value,
// and it only ever grows.

namespace mivo {

inline constexpr double kResultCountShortest = 0.5;
inline constexpr double kResultCountLongest = 2.5;

double ResultCountSeconds(int score);

// What the count shows after the tween reached `value`, having shown `shown`
// before: the larger of the two whole numbers, so a frame never shows less.
int ResultCountShown(float value, int shown);

}  // namespace mivo
