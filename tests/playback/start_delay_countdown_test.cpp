// The countdown's own arithmetic: pauses keep what is left, frame sums end it on time.

#include <gtest/gtest.h>

#include "playback/start_delay_countdown.h"

namespace mivo {
namespace {

TEST(StartDelayCountdown, PausesKeepWhatIsLeftAndResumeRunsOn) {
    StartDelayCountdown c;
    // One second from 10.0 ends at 11.0, so 0.6 s is left at 10.4.
    c.Start(1.0, 10.0);
    EXPECT_NEAR(c.Remaining(10.4), 0.6, 1e-12);
    c.Pause(10.4);
    EXPECT_TRUE(c.IsPaused());
    EXPECT_NEAR(c.Remaining(50.0), 0.6, 1e-12) << "frozen while paused";
    EXPECT_FALSE(c.IsOver(50.0));
    // The 0.6 s left now counts from 20.0, which moves the end to 20.6.
    c.Resume(20.0);
    EXPECT_NEAR(c.Remaining(20.5), 0.1, 1e-12);
    EXPECT_TRUE(c.IsOver(20.6));
    EXPECT_TRUE(c.IsRunning()) << "stays running at 0 until its owner ends it";
    c.Stop();
    EXPECT_FALSE(c.IsRunning());
    EXPECT_FALSE(c.IsOver(30.0));
}

TEST(StartDelayCountdown, SixtyFramesOfASixtiethEndOneSecondInTheSixtiethFrame) {
    StartDelayCountdown c;
    double now = 0.1;  // a base that makes the sum round
    c.Start(1.0, now);
    for (int frame = 1; frame <= 60; ++frame) {
        now += 1.0 / 60;
        // Fails if rounding ends the countdown in frame 59 or lets it slip to frame 61.
        EXPECT_EQ(c.IsOver(now), frame == 60) << "frame " << frame;
    }
}

TEST(StartDelayCountdown, BadDurationsAndClockGlitchesCountAsNothing) {
    StartDelayCountdown c;
    // A negative duration counts as 0, so the countdown is over at its own start time.
    c.Start(-2.0, 5.0);
    EXPECT_TRUE(c.IsOver(5.0));
    c.Start(1.0, 5.0);
    EXPECT_DOUBLE_EQ(c.Remaining(4.0), 1.0) << "an earlier now is no time passing";
    // Pausing before the start time keeps the full 1.0 s; 0.25 s after the resume, 0.75 s is left.
    c.Pause(4.0);
    c.Resume(6.0);
    EXPECT_NEAR(c.Remaining(6.25), 0.75, 1e-12);
}

}  // namespace
}  // namespace mivo
