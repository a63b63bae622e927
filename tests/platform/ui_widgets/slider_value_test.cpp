/*
 * Checks the number behind a slider with no UI involved: fitting to range and grid, mapping to and
 * from a 0..1 track, key steps, and the handling of bad ranges. Setters return whether the stored
 * value changed, and SetRange whether the range was accepted. A SliderRange lists min, max, whole
 * numbers and step, where a step of 0 means no grid.
 */
#include "platform/ui/slider_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

TEST(SliderValue, SetFitsTheValueToTheRange) {
    struct Case {
        const char* what;
        SliderRange range;
        float input;
        float expected;
    };
    // The grid is counted from min: for 1.76 in 1..3 by 0.5, 0.76 / 0.5 = 1.52 rounds to 2 steps,
    // giving 2. Max counts as a value even off the grid, but only when it is reached: 0.97 is
    // closer to 1 than to 0.9 and still becomes 0.9, while 0.95 by 0.6 rounds to 1.2 and is held
    // at 1.
    const Case cases[] = {
        {"inside", {0, 10, false, 0}, 3.4567f, 3.4567f},
        {"below min", {0, 10, false, 0}, -3, 0},
        {"above max", {0, 10, false, 0}, 12, 10},
        {"whole numbers round", {0, 10, true, 0}, 2.7f, 3},
        {"whole numbers round down", {0, 10, true, 0}, 2.2f, 2},
        {"whole numbers within a fractional range", {0.5f, 4.5f, true, 0}, 0.6f, 1},
        {"whole numbers at a fractional top", {0.5f, 4.5f, true, 0}, 4.49f, 4},
        {"step grid", {0, 1, false, 0.25f}, 0.6f, 0.5f},
        {"step grid from min", {1, 3, false, 0.5f}, 1.76f, 2},
        {"max off the grid stays reachable", {0, 1, false, 0.3f}, 1, 1},
        {"near max snaps to the grid", {0, 1, false, 0.3f}, 0.97f, 0.9f},
        {"rounding up past max stops at max", {0, 1, false, 0.6f}, 0.95f, 1},
        {"negative range", {-5, -1, false, 0}, -7, -5},
        {"empty range", {2, 2, false, 0}, 9, 2},
    };
    for (const Case& c : cases) {
        SliderValue s(c.range, c.range.min);
        s.Set(c.input);
        EXPECT_NEAR(s.Value(), c.expected, 1e-5f) << c.what;
    }
}

TEST(SliderValue, SetReportsOnlyRealChanges) {
    SliderValue s({0, 10, true, 0}, 4);
    EXPECT_FALSE(s.Set(4.2f)) << "rounds to the value it holds";
    EXPECT_TRUE(s.Set(4.6f));
    EXPECT_FALSE(s.Set(5));
    // NaN is refused outright, and the next line shows the old value survives.
    EXPECT_FALSE(s.Set(NAN));
    EXPECT_EQ(s.Value(), 5.0f);
}

TEST(SliderValue, NormalizedMapsTheTrack) {
    SliderValue s({-10, 30, false, 0}, 0);
    // (0 + 10) / 40 = 0.25, and the other way -10 + 0.75 * 40 = 20.
    EXPECT_FLOAT_EQ(s.Normalized(), 0.25f);
    EXPECT_TRUE(s.SetNormalized(0.75f));
    EXPECT_FLOAT_EQ(s.Value(), 20);
    s.SetNormalized(1.5f);
    EXPECT_FLOAT_EQ(s.Value(), 30);
    SliderValue flat({3, 3, false, 0}, 3);
    // A range of no width would divide zero by zero, so the answer is fixed at 0.
    EXPECT_EQ(flat.Normalized(), 0.0f);
}

TEST(SliderValue, KeyStepsMoveByTheStepOrAWholeNumberOrATenth) {
    struct Case {
        const char* what;
        SliderRange range;
        float start;
        int presses;
        float expected;
    };
    // A negative count steps down. With no step and no whole numbers a press is a tenth of the
    // range, so three down from 1 in 0..2 give 1 - 3 * 0.2 = 0.4. Leaving an off-grid max goes to
    // the nearest grid point below, 0.9, and not a full step to 0.7.
    const Case cases[] = {
        {"a tenth of the range", {0, 2, false, 0}, 1, 1, 1.2f},
        {"a tenth down", {0, 2, false, 0}, 1, -3, 0.4f},
        {"whole numbers", {0, 10, true, 0}, 4, 1, 5},
        {"the step", {0, 1, false, 0.25f}, 0.5f, 1, 0.75f},
        {"from max off the grid to the grid point below", {0, 1, false, 0.3f}, 1, -1, 0.9f},
        {"from the last grid point up to max", {0, 1, false, 0.3f}, 0.9f, 1, 1},
        {"stops at min", {0, 10, true, 0}, 1, -5, 0},
    };
    for (const Case& c : cases) {
        SliderValue s(c.range, c.start);
        s.StepBy(c.presses);
        EXPECT_NEAR(s.Value(), c.expected, 1e-5f) << c.what;
    }
    SliderValue s({0, 10, true, 0}, 10);
    EXPECT_FALSE(s.StepBy(1)) << "a press at max changes nothing";
}

TEST(SliderValue, BadRangesAreLoggedAndSurvived) {
    ScopedLogCapture log;
    SliderValue s({0, 10, false, 0}, 5);
    s.SetName("sensitivity");
    EXPECT_FALSE(s.SetRange({0, NAN, false, 0}));
    // A refused range leaves the old one in force, not a half-applied mix.
    EXPECT_EQ(s.Range(), (SliderRange{0, 10, false, 0}));
    EXPECT_FALSE(s.SetRange({0, 10, false, -1}));
    // Backwards: taken the other way round, the value fitted into it.
    EXPECT_TRUE(s.SetRange({4, 1, false, 0}));
    EXPECT_EQ(s.Range().min, 1.0f);
    EXPECT_EQ(s.Range().max, 4.0f);
    EXPECT_EQ(s.Value(), 4.0f);
    // One warning per bad range, including the reversed one that was accepted.
    EXPECT_EQ(log.Count(LogSeverity::Warning), 3u);
    EXPECT_TRUE(log.Contains("sensitivity: range"));
}

}  // namespace
}  // namespace mivo
