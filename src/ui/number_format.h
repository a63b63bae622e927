#pragma once
// How the screens write numbers, and the two-decimal cut of the settings sliders.
//
// Neither trusts the binary value: 0.29f is 0.28999999 in binary, and a cut or a
// rounding of that would show 0.28 where the player set 0.29. The formats round
// the decimal a person reads for the float (its shortest round-trip form); the
// cut takes a value within a few float steps under a hundredth as that hundredth
// (a slider stepped by keys lands a little off its marks).
//
//   FormatNumber(2.675f, "0.00")    "2.68"   halves round away from zero
//   FormatNumber(0.5f, "0")         "1"
//   FormatNumber(-0.4f, "0")        "0"      never "-0"
//   FormatNumber(7.0f, "0.0")       "7.0"
//   CutToHundredths(0.29f)          0.29f    floor(v x 100) / 100 in decimal
//   CutToHundredths(3.4567f)        3.45f
//   CutToHundredths(-0.291f)        -0.30f   floor, towards minus infinity

#include <string>
#include <string_view>

namespace mivo {

// The display formats of the toolkit's text: "0", "0.0", "0.00" (any number of
// zeros after the point). Another pattern is written with two decimals and logged
// once per call as a content fault.
std::string FormatNumber(float value, std::string_view format);

// The number of decimals a format asks for, or -1 when the pattern is not one of
// "0", "0.0", "0.00", ...
int DecimalsOfFormat(std::string_view format);

// Rounded to `decimals` places (0..6), halves away from zero, as text.
std::string FormatDecimals(float value, int decimals);

// floor(v x 100) / 100, with values a few float steps under a hundredth taken
// as that hundredth.
float CutToHundredths(float value);

}  // namespace mivo
