/*
 * Drives ScrollPhysics directly, with no widget around it. Finger samples go in through BeginDrag,
 * Drag and EndDrag with explicit times, Update then moves the content frame by frame, and the
 * checks read offset, velocity and moving state. The finger and the offset run opposite ways, so a
 * finger move of -100 raises the offset by 100. Most tests build their list with MakeList, feed a
 * drag with DragSteadily, pass the time it returns to EndDrag and let Advance play out what
 * follows. Release speed depends on sample times, so times have to keep rising within a drag.
 */
#include "platform/ui/scroll_physics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A list 2000 long seen through a viewport 500 long: offsets 0..1500.
ScrollPhysics MakeList(ScrollOverscroll overscroll = ScrollOverscroll::Elastic) {
    ScrollPhysicsSettings s;
    s.overscroll = overscroll;
    ScrollPhysics p(s);
    // The tests below write 1500 and 500 as plain numbers, so other extents here would need those
    // changed too.
    p.SetExtents(2000, 500);
    return p;
}

// Drags the finger from `from` at `speed` units per second (towards the content's
// end when positive, which moves the offset back) for `seconds`, one sample per
// frame; returns the time of the last sample.
double DragSteadily(ScrollPhysics& p, float from, float speed, double seconds, double start = 0) {
    p.BeginDrag(from, start);
    // Rounding matters: kFrame as a float is slightly more than 1/60, so 0.2 / kFrame comes out
    // just under 12 and a plain cast would give 11 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    // Position and time are computed from the frame index instead of being summed up, so rounding
    // errors do not pile up and the speed stays even.
    for (int i = 1; i <= frames; ++i) p.Drag(from + speed * kFrame * i, start + kFrame * i);
    // Passing this time straight to EndDrag means a release with no rest; adding to it makes the
    // finger pause first.
    return start + kFrame * frames;
}

void Advance(ScrollPhysics& p, double seconds, float dt = kFrame) {
    // The frame count is rounded from the time, so 1.0 s is 60, 144 or 30 updates for the three
    // steps used below, and each covers the same span.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) p.Update(dt);
}

TEST(ScrollPhysics, ContentFollowsTheFingerInsideTheRange) {
    struct Case {
        float startOffset;
        float fingerMove;
        float expected;
    };
    const Case cases[] = {
        {0, -100, 100},    // finger up (against the reading direction): later rows
        {700, 250, 450},   // finger down: earlier rows
        {1500, 1500, 0},   // exactly back to the start
        {300, 0, 300},
    };
    for (const Case& c : cases) {
        for (ScrollOverscroll mode : {ScrollOverscroll::Elastic, ScrollOverscroll::Clamped}) {
            ScrollPhysics p = MakeList(mode);
            p.SetOffset(c.startOffset);
            // Where the finger lands is arbitrary; what counts is the distance from there. From
            // offset 700, a move of +250 gives 700 - 250 = 450.
            p.BeginDrag(1000, 0);
            p.Drag(1000 + c.fingerMove, 0.1);
            EXPECT_FLOAT_EQ(p.Offset(), c.expected) << "from " << c.startOffset << " by " << c.fingerMove;
        }
    }
}

TEST(ScrollPhysics, ElasticDragPastAnEndStretchesLessThanThePullAndNeverAViewport) {
    const float pulls[] = {1, 50, 100, 500, 5000, 1e6f};
    float previous = 0;
    for (float pull : pulls) {
        // A new list for each pull, so every stretch is measured from rest at the top and can be
        // compared with the previous one.
        ScrollPhysics p = MakeList();
        p.BeginDrag(0, 0);
        p.Drag(pull, 0.1);  // finger down at the top: pulls before the start
        const float shown = -p.Offset();
        EXPECT_GT(shown, previous) << "a longer pull shows more, pull " << pull;
        EXPECT_LT(shown, pull) << pull;
        EXPECT_LT(shown, 500.0f) << pull;
        // At the start the end lies at offset 0, so the distance past it and the offset are the
        // same negative number.
        EXPECT_FLOAT_EQ(p.Overscroll(), p.Offset());
        previous = shown;
    }
    // At first the band gives 55 % of the pull.
    ScrollPhysics p = MakeList();
    p.BeginDrag(0, 0);
    p.Drag(1, 0.1);
    EXPECT_NEAR(p.Offset(), -0.55f, 0.01f);
    // Past the end the same, mirrored.
    p.SetOffset(1500);
    // A second BeginDrag without an EndDrag starts the count again from finger position 0, so the
    // -100 below is pulled from offset 1500 and not from the earlier stretch.
    p.BeginDrag(0, 0.2);
    p.Drag(-100, 0.3);
    EXPECT_GT(p.Overscroll(), 0.0f);
    EXPECT_LT(p.Overscroll(), 100.0f);
}

TEST(ScrollPhysics, ClampedDragStopsAtTheEndsAndAnswersTheWayBackAtOnce) {
    ScrollPhysics p = MakeList(ScrollOverscroll::Clamped);
    p.BeginDrag(0, 0);
    p.Drag(300, 0.05);
    // The 300 pulled past the start is dropped, not stored. Otherwise the finger would have to
    // travel back 300 before the content moved, and the next sample would still show 0.
    EXPECT_EQ(p.Offset(), 0.0f);
    p.Drag(250, 0.1);  // 50 back the other way
    EXPECT_FLOAT_EQ(p.Offset(), 50.0f);
    p.SetOffset(1500);
    // The finger goes from 250 to -400, which asks for 650 more; the offset was just set to the
    // end, so it stays at 1500.
    p.Drag(-400, 0.15);
    EXPECT_EQ(p.Offset(), 1500.0f);
}

TEST(ScrollPhysics, ReleaseSpeedIsTheDragOfTheLastTenthOfASecond) {
    struct Case {
        const char* what;
        float slowSpeed;  // finger speed for the first 0.3 s
        float fastSpeed;  // then for `fastSeconds`
        double fastSeconds;
        double restBeforeRelease;
        float expectedVelocity;  // offset units per second
    };
    // The 0.15 s slow phase outlasts the tenth of a second that counts, so the earlier 2000 must
    // leave no trace. The 0.12 s rest outlasts it as well, so that release has no speed left.
    const Case cases[] = {
        {"steady fling", -1200, -1200, 0.2, 0, 1200},
        {"speeds up at the end", -100, -2000, 0.1, 0, 2000},
        {"slows down at the end", -2000, -300, 0.15, 0, 300},
        {"rests before lifting", -1500, -1500, 0.1, 0.12, 0},
        {"downwards", 900, 900, 0.2, 0, -900},
    };
    for (const Case& c : cases) {
        ScrollPhysics p = MakeList();
        // The middle leaves room both ways. The longest drag here covers 2000 * 0.3 + 300 * 0.15 =
        // 645 units, so no case reaches an end, where stretching would change the result.
        p.SetOffset(750);
        double t = DragSteadily(p, 0, c.slowSpeed, 0.3);
        // The second phase goes on from where the first one stopped, in place and in time. A gap
        // here would look like a jump and spoil the measured speed.
        const float at = c.slowSpeed * 0.3f;
        const int frames = static_cast<int>(std::lround(c.fastSeconds / kFrame));
        for (int i = 1; i <= frames; ++i) p.Drag(at + c.fastSpeed * kFrame * i, t + kFrame * i);
        t += kFrame * frames + c.restBeforeRelease;
        p.EndDrag(t);
        // Two percent covers sampling error, and the fixed 0.5 gives the case that expects 0 some
        // tolerance at all.
        EXPECT_NEAR(p.Velocity(), c.expectedVelocity, std::abs(c.expectedVelocity) * 0.02f + 0.5f) << c.what;
    }
}

TEST(ScrollPhysics, AFlingDecaysByTheRatePerSecondTheSameAtAnyFrameRate) {
    auto fling = [](float dt) {
        ScrollPhysics p = MakeList();
        // Long enough that no fling gets near the end, so decay alone shapes the motion.
        p.SetExtents(100000, 500);
        p.SetOffset(1000);
        p.EndDrag(0);  // not dragging: no-op
        const double t = DragSteadily(p, 0, -1000, 0.2);
        p.EndDrag(t);
        const float v0 = p.Velocity();
        const float start = p.Offset();
        Advance(p, 1.0, dt);
        // Speed at release, speed one second later, and distance covered in that second.
        return std::array<float, 3>{v0, p.Velocity(), p.Offset() - start};
    };
    const auto at60 = fling(1.0f / 60.0f);
    const auto at144 = fling(1.0f / 144.0f);
    const auto at30 = fling(1.0f / 30.0f);
    // The rate is the share of speed left after one second: 1000 units per second drop to about
    // 135, and the distance below comes to about 432.
    EXPECT_NEAR(at60[1], at60[0] * 0.135f, 1.0f);
    // Distance over a second: v0 (rate - 1) / ln(rate).
    EXPECT_NEAR(at60[2], at60[0] * (0.135f - 1.0f) / std::log(0.135f), 1.0f);
    // This rules out moving by speed times dt and then slowing down. From 1000 units per second
    // that would cover about 439 at 60 frames per second and 447 at 30, far outside the tolerance.
    EXPECT_NEAR(at144[2], at60[2], 0.5f);
    EXPECT_NEAR(at30[2], at60[2], 0.5f);
    EXPECT_NEAR(at144[1], at60[1], 0.5f);
}

TEST(ScrollPhysics, AFlingComesToRestAndStaysThere) {
    ScrollPhysics p = MakeList();
    p.SetExtents(100000, 500);
    const double t = DragSteadily(p, 0, -800, 0.2);
    p.EndDrag(t);
    // After 10 s the decay alone would leave a tiny speed above zero, so the exact 0 below needs a
    // cut-off that ends the motion.
    Advance(p, 10.0);
    EXPECT_FALSE(p.IsMoving());
    EXPECT_EQ(p.Velocity(), 0.0f);
    // The whole glide: v0 / -ln(rate), less the tail under the rest speed.
    const float released = 160;  // 800 units/s for 0.2 s
    // 800 / 2.0025 is about 399.5 units of glide. The tolerance of 2 is the room for the tail that
    // the cut-off removes.
    EXPECT_NEAR(p.Offset() - released, 800.0f / -std::log(0.135f), 2.0f);
}

TEST(ScrollPhysics, WithoutInertiaTheReleaseStopsTheContent) {
    ScrollPhysicsSettings s;
    s.inertia = false;
    ScrollPhysics p(s);
    p.SetExtents(2000, 500);
    const double t = DragSteadily(p, 0, -1000, 0.2);
    p.EndDrag(t);
    // Read after EndDrag and compared exactly, so even one frame of coasting would show.
    const float at = p.Offset();
    Advance(p, 1.0);
    EXPECT_EQ(p.Offset(), at);
    EXPECT_FALSE(p.IsMoving());
}

TEST(ScrollPhysics, ElasticReleasePastAnEndSpringsBackWithoutCrossingIt) {
    for (bool pastEnd : {false, true}) {
        ScrollPhysics p = MakeList();
        if (pastEnd) p.SetOffset(1500);
        // Pull far past the end, rest, release.
        p.BeginDrag(0, 0);
        p.Drag(pastEnd ? -300.0f : 300.0f, 0.1);
        // The finger has rested for 0.4 s, so no drag speed enters the spring and the return
        // starts from standstill.
        p.EndDrag(0.5);
        const float end = pastEnd ? 1500.0f : 0.0f;
        const float released = p.Offset() - end;
        // Makes sure there is a real stretch to return from; with a tiny one the checks below
        // would pass without proving much.
        ASSERT_GT(std::abs(released), 100.0f);
        bool crossed = false;
        float previous = std::abs(released);
        double t = 0;
        float at03 = 0;
        for (int frame = 1; frame <= 120; ++frame) {
            p.Update(kFrame);
            t += kFrame;
            const float away = p.Offset() - end;
            // Both distances are signed from the end, so a negative product means the content is
            // now on the other side of it.
            if (released * away < 0) crossed = true;
            EXPECT_LE(std::abs(away), previous + 1e-3f) << "frame " << frame;
            previous = std::abs(away);
            // Frame 18 at 60 frames per second is 0.3 s after the release.
            if (frame == 18) at03 = std::abs(away);
        }
        EXPECT_FALSE(crossed);
        // 130-odd units out, within 3 of the end after 0.3 s (critically damped, 0.1 s).
        EXPECT_LT(at03, std::abs(released) * 0.02f + 0.01f);
        // A damped spring only approaches its target, so exact equality requires the last bit to
        // be snapped.
        EXPECT_EQ(p.Offset(), end) << "settles exactly on the end";
        EXPECT_FALSE(p.IsMoving());
    }
}

TEST(ScrollPhysics, ASpringFarDownALongListSettlesOnTheEnd) {
    // 1.6 million units: a float there steps by 0.125.
    ScrollPhysics p;
    p.SetExtents(1600000, 1920);
    // The end is at 1600000 - 1920 = 1598080. At that size a change smaller than half a float step
    // is lost when added to the offset, so a spring that waits for ever smaller moves might not
    // settle.
    p.SetOffset(p.MaxOffset());
    p.BeginDrag(0, 0);
    p.Drag(-200, 0.1);
    p.EndDrag(0.4);
    Advance(p, 3.0);
    EXPECT_EQ(p.Offset(), p.MaxOffset());
    EXPECT_FALSE(p.IsMoving());
}

TEST(ScrollPhysics, AFlingThroughAnEndOvershootsAndReturnsWhenElasticStopsWhenClamped) {
    for (ScrollOverscroll mode : {ScrollOverscroll::Elastic, ScrollOverscroll::Clamped}) {
        ScrollPhysics p = MakeList(mode);
        p.SetOffset(1300);
        // Three frames at 3000 units per second bring the offset from 1300 to 1450, so the finger
        // lets go 50 short of the end and the fling itself passes it.
        const double t = DragSteadily(p, 0, -3000, 0.05, 0);
        p.EndDrag(t);
        float furthest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            p.Update(kFrame);
            furthest = std::max(furthest, p.Offset());
            if (mode == ScrollOverscroll::Clamped) {
                EXPECT_LE(p.Offset(), 1500.0f);
            }
        }
        EXPECT_EQ(p.Offset(), 1500.0f);
        EXPECT_FALSE(p.IsMoving());
        if (mode == ScrollOverscroll::Elastic) {
            EXPECT_GT(furthest, 1510.0f) << "an elastic fling bounces";
        } else {
            // Equality proves two things: the fling got as far as the end, and no frame went
            // beyond it.
            EXPECT_EQ(furthest, 1500.0f);
        }
    }
}

TEST(ScrollPhysics, TakingHoldOfMovingContentStopsItWhereItIs) {
    struct Case {
        const char* what;
        float startOffset;
        float pull;  // finger move before release
    };
    const Case cases[] = {
        {"coasting", 500, -300},
        {"springing back from before the start", 0, 400},
        {"springing back from past the end", 1500, -400},
    };
    for (const Case& c : cases) {
        ScrollPhysics p = MakeList();
        p.SetOffset(c.startOffset);
        // The whole pull is done in six frames, so the coasting case is released at offset 800
        // with about 3000 units per second.
        const double t = DragSteadily(p, 0, c.pull / 0.1f, 0.1);
        p.EndDrag(t);
        Advance(p, 0.05);
        // If the motion had already ended, stopping it would prove nothing.
        ASSERT_TRUE(p.IsMoving()) << c.what;
        const float before = p.Offset();
        // 42 has nothing to do with the earlier finger positions, so the new grip must take its
        // reference from the content as it stands.
        p.BeginDrag(42, t + 0.1);
        EXPECT_FALSE(p.IsMoving());
        p.Drag(42, t + 0.12);
        // Same finger position, same offset, even when the content is stretched. Treating the
        // stretched offset as a plain pull would shrink it a second time and make it jump.
        EXPECT_NEAR(p.Offset(), before, 1e-3f) << c.what;
        // Updates keep running during a hold, and the spring must not pull while the finger is
        // down.
        Advance(p, 0.5);
        EXPECT_NEAR(p.Offset(), before, 1e-3f) << c.what << ": nothing moves under a resting finger";
    }
}

TEST(ScrollPhysics, AnimatedJumpEasesOutAndLandsExactly) {
    ScrollPhysics p = MakeList();
    p.SetOffset(100);
    p.AnimateTo(1100, 0.2f);
    EXPECT_TRUE(p.IsMoving());
    Advance(p, 0.1);
    EXPECT_NEAR(p.Offset(), 100 + 1000 * 0.75f, 0.5f);  // 1 - (1 - 0.5)^2
    // Six frames and six more fill the 0.2 s. The offset has to be the target itself, with no
    // remainder left by the easing.
    Advance(p, 0.1);
    EXPECT_EQ(p.Offset(), 1100.0f);
    EXPECT_FALSE(p.IsMoving());
    // Targets past the ends are kept inside; 0 s jumps at once.
    p.AnimateTo(99999, 0);
    EXPECT_EQ(p.Offset(), 1500.0f);
    p.AnimateTo(-5, 0.2f);
    Advance(p, 0.3);
    EXPECT_EQ(p.Offset(), 0.0f);
}

TEST(ScrollPhysics, ADragInterruptsAnAnimatedJump) {
    ScrollPhysics p = MakeList();
    p.AnimateTo(1000, 0.5f);
    Advance(p, 0.1);
    const float at = p.Offset();
    // The finger takes hold and gives no samples, so the release has no speed. Neither the old
    // jump nor the ignored one may resume afterwards.
    p.BeginDrag(0, 1);
    p.AnimateTo(0, 0.2f);  // ignored under the finger
    p.EndDrag(1.2);
    Advance(p, 1.0);
    EXPECT_NEAR(p.Offset(), at, 1e-3f);
}

TEST(ScrollPhysics, ShorterContentPullsAClampedOffsetInAndSpringsAnElasticOneBack) {
    for (ScrollOverscroll mode : {ScrollOverscroll::Elastic, ScrollOverscroll::Clamped}) {
        ScrollPhysics p = MakeList(mode);
        p.SetOffset(1400);
        // The largest offset falls from 1500 to 500, which leaves 1400 far outside. Clamped
        // corrects it within this call, while elastic leaves it to the spring in Update.
        p.SetExtents(1000, 500);
        if (mode == ScrollOverscroll::Clamped) {
            EXPECT_EQ(p.Offset(), 500.0f);
        } else {
            EXPECT_EQ(p.Offset(), 1400.0f);
            Advance(p, 1.0);
            EXPECT_EQ(p.Offset(), 500.0f);
        }
        // Content shorter than the viewport cannot scroll at all.
        p.SetExtents(200, 500);
        // 200 - 500 would be -300; the largest offset is held at 0 so the range does not turn
        // inside out.
        Advance(p, 1.0);
        EXPECT_EQ(p.MaxOffset(), 0.0f);
        EXPECT_EQ(p.Offset(), 0.0f);
    }
}

TEST(ScrollPhysics, SwitchingToClampedPullsAStretchedContentIn) {
    ScrollPhysics p = MakeList();
    p.BeginDrag(0, 0);
    p.Drag(200, 0.1);
    ASSERT_LT(p.Offset(), 0.0f);
    p.SetOverscroll(ScrollOverscroll::Clamped);
    EXPECT_EQ(p.Offset(), 0.0f);
    // The finger moved back 50, from 200 to 150. Measured from the original grip at 0 it would
    // still be 150 past the start, and the offset would stay 0.
    p.Drag(150, 0.2);
    EXPECT_FLOAT_EQ(p.Offset(), 50.0f) << "the finger goes on from where the content was put";
}

TEST(ScrollPhysics, BadSettingsAndLengthsAreLoggedAndReplaced) {
    // The capture has to exist before the constructor runs, since the settings are checked and
    // logged there.
    ScopedLogCapture log;
    ScrollPhysicsSettings s;
    // Each of the three fields is bad in its own way: a rate above 1 would make a fling speed up,
    // zero is out of bounds for elasticity, and NaN fails every ordinary comparison.
    s.decelerationRate = 1.5f;
    s.elasticity = 0;
    s.velocityWindow = NAN;
    ScrollPhysics p(s);
    EXPECT_EQ(p.Settings().decelerationRate, ScrollPhysicsSettings{}.decelerationRate);
    EXPECT_EQ(p.Settings().elasticity, ScrollPhysicsSettings{}.elasticity);
    EXPECT_EQ(p.Settings().velocityWindow, ScrollPhysicsSettings{}.velocityWindow);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 3u);
    EXPECT_TRUE(log.Contains("decelerationRate"));
    // Clearing makes the count at the end cover only the calls that follow: two warnings for three
    // bad numbers.
    log.Clear();
    p.SetExtents(NAN, -4);
    EXPECT_EQ(p.ContentSize(), 0.0f);
    EXPECT_EQ(p.ViewportSize(), 0.0f);
    p.SetOffset(NAN);
    EXPECT_EQ(p.Offset(), 0.0f);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 2u);
}

}  // namespace
}  // namespace mivo
