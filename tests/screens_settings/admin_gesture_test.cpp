/*
 * Replays slider moves and Sound taps on AdminGesture alone, with no screen or store. A slider
 * move picks the level and restarts the tap count, and the taps that follow build that level's
 * run. The gesture completes once every level has had a full run, so each outcome depends on the
 * order of the calls.
 */
#include "ui/screens/settings/admin_gesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace mivo {
namespace {

// One step of a player's try: a slider move to a value, or `taps` switches of
// Sound to on.
struct GestureStep {
    float sensitivity;  // < 0: no slider move in this step
    int taps;
};

struct GestureCase {
    const char* name;
    std::vector<GestureStep> steps;
    bool complete;
};

// The whole part of the sensitivity picks the level: 5.99 counts for 5, while 6.9 falls under 6
// and leaves 7 without a run. A full run stays earned after the slider moves on.
TEST(AdminGesture, NeedsTheMinimumRunOfTapsAtEveryLevel) {
    // Levels 1, 3, 5, 7, four taps each, with the defaults.
    const GestureCase cases[] = {
        {"every level, in order", {{1.2f, 4}, {3.0f, 4}, {5.99f, 4}, {7.5f, 4}}, true},
        {"any order", {{7.0f, 4}, {1.0f, 4}, {5.5f, 4}, {3.3f, 4}}, true},
        {"more taps than needed count too", {{1.0f, 9}, {3.0f, 5}, {5.0f, 4}, {7.0f, 6}}, true},
        {"one level short", {{1.0f, 4}, {3.0f, 4}, {5.0f, 4}, {7.0f, 3}}, false},
        {"a level missing", {{1.0f, 4}, {3.0f, 4}, {5.0f, 4}, {6.9f, 4}}, false},
        {"the run is counted from the last slider move", {{1.0f, 2}, {1.0f, 2}, {3.0f, 4}, {5.0f, 4}, {7.0f, 4}}, false},
        {"a short run is made good later", {{1.0f, 2}, {3.0f, 4}, {5.0f, 4}, {7.0f, 4}, {1.0f, 4}}, true},
        {"taps at another level never count", {{2.0f, 20}, {4.0f, 20}, {6.0f, 20}, {8.0f, 20}}, false},
    };
    for (const GestureCase& c : cases) {
        AdminGesture gesture(3.5f);
        bool completedHere = false;
        for (const GestureStep& step : c.steps) {
            if (step.sensitivity >= 0) gesture.OnSensitivityChanged(step.sensitivity);
            // The call stands left of || so that it runs for every tap. The flag has to latch
            // because taps after the completing one return false: with six taps at 7, the fourth
            // completes.
            for (int i = 0; i < step.taps; ++i) completedHere = gesture.OnSoundSwitchedOn() || completedHere;
        }
        EXPECT_EQ(gesture.Complete(), c.complete) << c.name;
        EXPECT_EQ(completedHere, c.complete) << c.name << ": the completing tap says so";
    }
}

TEST(AdminGesture, ASliderMoveRestartsTheCountAndATapOffDoesNot) {
    AdminGesture gesture(1.0f);
    gesture.OnSoundSwitchedOn();
    gesture.OnSoundSwitchedOn();
    EXPECT_EQ(gesture.TapCount(), 2);
    // Switching off is not a call at all: the screen counts only switches to on.
    gesture.OnSensitivityChanged(1.0f);
    // Moving the slider to the value it already holds still restarts the run.
    EXPECT_EQ(gesture.TapCount(), 0);
    gesture.OnSoundSwitchedOn();
    EXPECT_EQ(gesture.TapCount(), 1);
    EXPECT_EQ(gesture.Progress().at(1), 1) << "the level's run starts again";
}

TEST(AdminGesture, StartsAtTheSensitivityItWasGiven) {
    AdminGesture gesture({{2, 4, 6, 8}, 1}, 8.0f);
    // The start value 8 is itself a level, so this tap counts without a slider move.
    EXPECT_FALSE(gesture.OnSoundSwitchedOn());
    EXPECT_EQ(gesture.Progress().at(8), 1);
    for (float level : {2.0f, 4.0f, 6.0f}) {
        gesture.OnSensitivityChanged(level);
        gesture.OnSoundSwitchedOn();
    }
    EXPECT_TRUE(gesture.Complete());
    EXPECT_FALSE(gesture.OnSoundSwitchedOn()) << "a completed gesture completes once";
}

}  // namespace
}  // namespace mivo
