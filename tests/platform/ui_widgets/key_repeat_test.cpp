#include "platform/ui/key_repeat.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Presses given by a key pressed and then held `seconds` longer, in `frames` frames.
int PressesOver(float seconds, int frames) {
    KeyRepeat repeat;
    int presses = repeat.Update(true, true, 1.0f / 60.0f);
    for (int i = 0; i < frames; ++i) presses += repeat.Update(false, true, seconds / static_cast<float>(frames));
    return presses;
}

TEST(KeyRepeat, OnePressThenRepeatsAfterTheDelayAtAnyFrameRate) {
    struct Case {
        float seconds;
        int expected;
    };
    const Case cases[] = {
        {0.1f, 1},    // a tap
        {0.4f, 1},    // still inside the delay
        {0.5f, 3},    // the press, a repeat at 0.45 and one at 0.49
        {1.0f, 15},   // 1 + 1 + floor(0.55 / 0.04)
    };
    for (const Case& c : cases) {
        for (float fps : {60.0f, 144.0f}) {
            const int frames = static_cast<int>(c.seconds * fps + 0.5f);
            EXPECT_EQ(PressesOver(c.seconds, frames), c.expected) << c.seconds << " s at " << fps << " fps";
        }
    }
    // A single long frame gives every repeat it spans.
    KeyRepeat repeat;
    repeat.Update(true, true, 0);
    EXPECT_EQ(repeat.Update(false, true, 0.45f + 0.04f * 5), 6);
}

TEST(KeyRepeat, ReleasingStopsTheRepeatsAndANewPressStartsAfresh) {
    KeyRepeat repeat;
    repeat.Update(true, true, 0.016f);
    repeat.Update(false, true, 0.6f);
    EXPECT_EQ(repeat.Update(false, false, 0.016f), 0);
    EXPECT_EQ(repeat.Update(false, true, 1.0f), 0) << "held again without a new press: nothing";
    EXPECT_EQ(repeat.Update(true, true, 0.016f), 1);
    EXPECT_EQ(repeat.Update(false, true, 0.1f), 0) << "the delay runs again";
}

}  // namespace
}  // namespace mivo
