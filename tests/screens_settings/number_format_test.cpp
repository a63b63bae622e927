#include "ui/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivo {
namespace {

struct FormatCase {
    float value;
    const char* format;
    const char* expected;
};

// The values here are the ones a binary rounding gets wrong: 2.675f is
// 2.67499995 and 0.285f is 0.28499999, yet a player reads (and the toolkit
// writes) them as halves that round up.
TEST(NumberFormat, WritesTheDecimalAPersonReadsRoundedHalfAwayFromZero) {
    const FormatCase cases[] = {
        {0.0f, "0", "0"},          {0.4f, "0", "0"},        {0.5f, "0", "1"},
        {1.5f, "0", "2"},          {2.5f, "0", "3"},        {-0.5f, "0", "-1"},
        {-0.4f, "0", "0"},         {-0.0f, "0.0", "0.0"},   {4.96f, "0", "5"},
        {7.0f, "0.0", "7.0"},      {0.05f, "0.0", "0.1"},   {0.25f, "0.0", "0.3"},
        {0.35f, "0.0", "0.4"},     {1.45f, "0.0", "1.5"},   {99.95f, "0.0", "100.0"},
        {0.29f, "0.00", "0.29"},   {2.675f, "0.00", "2.68"}, {0.285f, "0.00", "0.29"},
        {1.005f, "0.00", "1.01"},  {0.015f, "0.00", "0.02"}, {-1.005f, "0.00", "-1.01"},
        {3.45f, "0.00", "3.45"},   {1e-7f, "0.00", "0.00"},  {1234.5f, "0", "1235"},
        {0.125f, "0.000", "0.125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " as " << c.format;
}

TEST(NumberFormat, KnowsItsPatternsAndFallsBackToTwoDecimals) {
    const std::pair<const char*, int> patterns[] = {
        {"0", 0}, {"0.0", 1}, {"0.00", 2}, {"0.000", 3}, {"", -1}, {"0.", -1}, {"#.##", -1}, {"0.0a", -1}, {"00", -1},
    };
    for (const auto& [format, decimals] : patterns) EXPECT_EQ(DecimalsOfFormat(format), decimals) << format;
    EXPECT_EQ(FormatNumber(1.234f, "#.##"), "1.23");
}

TEST(NumberFormat, LargeAndNonFiniteValuesStillGiveText) {
    EXPECT_EQ(FormatNumber(4398046511104.0f, "0"), "4398046511104");  // 2^42, exact in a float
    EXPECT_EQ(FormatNumber(NAN, "0"), "NaN");
    EXPECT_EQ(FormatNumber(INFINITY, "0.0"), "Infinity");
}

// floor(v x 100) / 100 done on floats cuts 0.29f (x 100 = 28.999998) to 0.28.
TEST(SliderCut, CutsTheReadDecimalNotTheBinaryValue) {
    const std::pair<float, float> cases[] = {
        {0.29f, 0.29f},   {0.57f, 0.57f},   {0.58f, 0.58f},   {1.15f, 1.15f},  {4.35f, 4.35f},
        {3.4567f, 3.45f}, {0.999f, 0.99f},  {1.0f, 1.0f},     {0.0f, 0.0f},    {0.001f, 0.0f},
        {5.0f, 5.0f},     {-0.291f, -0.3f}, {-0.29f, -0.29f}, {-0.001f, -0.01f}, {12.3456f, 12.34f},
        {0.2899f, 0.28f}, {1000.29f, 1000.29f}, {0.0099f, 0.0f},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(CutToHundredths(value), expected) << value;
}

// What a slider holds after key steps: 1 - 0.1 - 0.1 - 0.1 is 0.69999993f,
// which read as a decimal is 0.6999999 and would cut to 0.69.
TEST(SliderCut, TakesAValueJustUnderAHundredthAsThatHundredth) {
    float stepped = 1.0f;
    for (int i = 0; i < 3; ++i) stepped -= 0.1f;
    ASSERT_LT(stepped, 0.7f) << "the float steps land under the mark";
    EXPECT_EQ(CutToHundredths(stepped), 0.7f);
    float up = 0.0f;
    for (int i = 0; i < 7; ++i) up += 0.1f;
    EXPECT_EQ(CutToHundredths(up), 0.7f);
    EXPECT_EQ(CutToHundredths(std::nextafter(0.29f, 0.0f)), 0.29f);
}

TEST(SliderCut, LeavesValuesWithNothingToCutAlone) {
    EXPECT_EQ(CutToHundredths(5e12f), 5e12f);
    EXPECT_TRUE(std::isnan(CutToHundredths(NAN)));
}

}  // namespace
}  // namespace mivo
