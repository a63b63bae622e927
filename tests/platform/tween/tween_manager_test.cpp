/*
 * Steps a TweenManager by hand, frame by frame, and checks the values its tweens write and when
 * their callbacks run. The fixture advances a Time, then passes it to the manager, which reads
 * targets through getters and writes them through setters. Since frame lengths are fixed, the
 * tests count frames: with kFrame, 30 frames finish a 0.5 s tween and 29 do not. The tests cover
 * ending, delays, ids, kills from inside callbacks, loops, stale handles, colours and the freeing
 * of the closures.
 */
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/log/platform_log.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;

class Tweens : public testing::Test {
protected:
    void Frame(double dt = kFrame) {
        // The time must step first, since Update takes the frame's length from it.
        time.BeginFrame(dt);
        tweens.Update(time);
    }
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // A linear tween of `value`, which counts its writes.
    TweenHandle Float(float& target, float to, float duration) {
        // The closures hold target by reference, so the variable must live as long as frames are
        // run on the tween. Linear makes the value proportional to time; a later SetEase replaces
        // it.
        return tweens
            .FloatTo([&target] { return target; },
                     [this, &target](float v) {
                         target = v;
                         ++writes;
                     },
                     to, duration)
            .SetEase(Ease::Linear);
    }

    Time time;  // declared first: the manager keeps its address
    TweenManager tweens;
    // Shared by the tweens made through Float, so a test with two tweens sees their sum.
    int writes = 0;
};

struct EndCase {
    double frameTime;
    float duration;
    int lastFrame;
};

class TweenEnds : public Tweens, public testing::WithParamInterface<EndCase> {};

// The last frame lands exactly on the target (0.7 is not reachable by 0.1 + 0.6 * t
// in floats), also when the summed frame times fall a rounding short of the duration
// or a float duration lies a rounding above the frames' sum.
TEST_P(TweenEnds, OnTheTargetExactlyInTheFrameTheDurationIsReached) {
    const EndCase c = GetParam();
    float value = 0.1f;
    int completions = 0;
    Float(value, 0.7f, c.duration).OnComplete([&] { ++completions; });
    for (int frame = 1; frame < c.lastFrame; ++frame) {
        Frame(c.frameTime);
        ASSERT_LT(value, 0.7f) << "frame " << frame;
        ASSERT_EQ(completions, 0) << "frame " << frame;
    }
    Frame(c.frameTime);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
    Frames(3, c.frameTime);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TweenEnds,
                         testing::Values(EndCase{1.0 / 60, 0.5f, 30}, EndCase{0.1, 1.0f, 10},
                                         EndCase{1.0 / 60, 0.1f, 6},  // 0.1f is above 0.1
                                         EndCase{0.1, 0.3f, 3}, EndCase{0.25, 0.6f, 3},
                                         EndCase{1.0 / 60, 0.0f, 1}, EndCase{1.0 / 60, -1.0f, 1}));

TEST_F(Tweens, MovesAlongItsEaseFromTheValueAtItsStart) {
    float value = 2;
    Float(value, 4, 1).SetEase(Ease::InQuad);
    value = 3;  // changed before the first frame: the tween starts from here
    // Half the time with InQuad gives 0.25 of the way from 3 to 4, so 3.25; a start read at
    // creation would give 2.5.
    Frames(5, 0.1);
    EXPECT_NEAR(value, 3 + 1 * 0.25f, 1e-5f);
    Frames(5, 0.1);
    EXPECT_EQ(value, 4);
}

TEST_F(Tweens, ADelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    float value = 0;
    Float(value, 1, 0.5f).SetDelay(0.5);
    Frames(4, 0.1);
    EXPECT_EQ(writes, 0);
    value = 0.5f;  // moved by something else during the delay
    Frame(0.1);    // delay over: the tween starts from 0.5
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // 0.4 s of 0.5 s is 0.8 of the way from 0.5 to 1, so 0.9.
    Frames(4, 0.1);
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.8f, 1e-5f);
    Frame(0.1);
    EXPECT_EQ(value, 1);
}

TEST_F(Tweens, AtTimeScaleZeroGameTweensStandStillAndRealTweensGoOn) {
    float game = 0;
    float real = 0;
    float realDelayed = 0;
    Float(game, 1, 0.5f);
    Float(real, 1, 0.5f).SetRealTime();
    // The delay of a real-time tween also runs on real time: 30 frames use it up, the next 30 play
    // the tween.
    Float(realDelayed, 1, 0.5f).SetRealTime().SetDelay(0.5);
    time.SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(realDelayed, 0);
    Frames(30);
    EXPECT_EQ(realDelayed, 1);
    EXPECT_EQ(game, 0);
    time.SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(game, 1);
}

TEST_F(Tweens, KillByIdEndsOnlyThoseTweensAndNumbersAndTextsAreDifferentIds) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> completed;
    Float(a, 1, 1).SetId(5).OnComplete([&] { completed.push_back("a"); });
    Float(b, 1, 1).SetId("5").OnComplete([&] { completed.push_back("b"); });
    Float(c, 1, 1).SetId(5).OnComplete([&] { completed.push_back("c"); });
    Frames(30);
    EXPECT_TRUE(tweens.IsTweening(5));
    tweens.Kill(5);
    EXPECT_FALSE(tweens.IsTweening(5));
    EXPECT_TRUE(tweens.IsTweening("5"));
    const float aAtKill = a;
    Frames(60);
    EXPECT_EQ(a, aAtKill);  // left where it was
    // c has the same start, length and id as a, so both stopped at the same value.
    EXPECT_EQ(c, aAtKill);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(completed, (std::vector<std::string>{"b"}));
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCallsBackInCreationOrder) {
    float a = 0, b = 0;
    std::vector<std::string> completed;
    // The text is built inside the callback, so it records that the final value was written before
    // the call.
    Float(a, 1, 1).SetId("intro").OnComplete([&] { completed.push_back("a=" + std::to_string(a)); });
    Float(b, 2, 1).SetId("intro").SetDelay(5).OnComplete([&] { completed.push_back("b=" + std::to_string(b)); });
    Frames(10);
    tweens.Kill("intro", true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);  // even one still in its delay
    EXPECT_EQ(completed, (std::vector<std::string>{"a=1.000000", "b=2.000000"}));
    // 80 frames in all take a past its 1 s, where it would have ended by itself, and no second
    // callback may come.
    Frames(70);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(Tweens, PausedTweensHoldTheirValueAndResumeWhereTheyStopped) {
    float value = 0;
    Float(value, 1, 1).SetId(7);
    Frames(30);
    tweens.Pause(7);
    const float held = value;
    Frames(100);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(tweens.IsTweening(7));  // paused still counts
    tweens.Resume(7);
    // The 100 paused frames do not count: 30 + 29 leaves one frame of the 60 to go.
    Frames(29);
    EXPECT_LT(value, 1);
    Frame();
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tweens.IsTweening(7));
}

TEST_F(Tweens, TweensEndingInTheSameFrameCallBackInCreationOrderAfterTheirLastWrite) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> log;
    // b is created before a but ends later, so the log shows that the end frame comes first and
    // creation order only decides ties.
    Float(b, 1, 0.5f).OnComplete([&] { log.push_back("b at " + std::to_string(b)); });
    Float(a, 1, 0.25f).OnComplete([&] { log.push_back("a at " + std::to_string(a)); });
    Float(c, 1, 0.5f).OnComplete([&] { log.push_back("c at " + std::to_string(c)); });
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"a at 1.000000"}));
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"a at 1.000000", "b at 1.000000", "c at 1.000000"}));
}

TEST_F(Tweens, ACallbackMayKillTweensLaterInTheSamePass) {
    float a = 0, b = 0;
    bool bCompleted = false;
    TweenHandle hb;
    // hb is captured by reference and filled in below, before a frame runs. a was created first,
    // so its callback runs before b's last write in the same pass.
    Float(a, 1, 0.5f).OnComplete([&] { hb.Kill(); });
    hb = Float(b, 1, 0.5f).OnComplete([&] { bCompleted = true; });
    Frames(29);
    const int writesBefore = writes;
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(bCompleted);
    EXPECT_LT(b, 1);
    EXPECT_EQ(writes, writesBefore + 1);  // only a's last write
}

TEST_F(Tweens, ACallbackMayKillItsOwnTweenOrEverythingAndStartNewOnes) {
    float a = 0, b = 0, fresh = 0;
    int aCompletions = 0;
    int bCompletions = 0;
    TweenHandle ha;
    ha = Float(a, 1, 0.5f).SetId("a").OnComplete([&] {
        ++aCompletions;
        ha.Kill(true);  // itself: already ending, nothing more happens
        tweens.Kill("a", true);
        tweens.KillAll(true);  // b completes now, inside this callback
        // Created after KillAll, so that call does not touch it.
        Float(fresh, 1, 0.5f);
    });
    Float(b, 1, 5).OnComplete([&] { ++bCompletions; });
    Frames(30);
    EXPECT_EQ(aCompletions, 1);
    EXPECT_EQ(bCompletions, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(fresh, 0);  // created during the pass: first advanced next frame
    Frame();
    EXPECT_GT(fresh, 0);
    Frames(29);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(aCompletions, 1);
}

TEST_F(Tweens, ASetterMayKillTheTweenItBelongsTo) {
    float value = 0;
    int completions = 0;
    tweens
        .FloatTo([&] { return value; },
                 [&](float v) {
                     value = v;
                     // The tween is killed while its own setter is on the stack. The first value
                     // above 0.5 comes no later than 31/60, about 0.517, and no write or callback
                     // may follow it.
                     if (v > 0.5f) tweens.Kill("self");
                 },
                 1, 1)
        .SetId("self")
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    Frames(60);
    EXPECT_GT(value, 0.5f);
    EXPECT_LT(value, 0.6f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, RestartLoopsPlayAgainFromTheStartAndCompleteOnce) {
    float value = 0;
    int completions = 0;
    // Three plays of 0.5 s make 90 frames: 15 + 15 + 15 + 44 + 1. At a boundary between plays the
    // value is already back at the start, not on the target.
    Float(value, 1, 0.5f).SetLoops(3, LoopType::Restart).OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(15);  // the second play begins
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(44);
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, YoyoLoopsGoBackAndAnEvenCountEndsExactlyOnTheStart) {
    float value = 0.3f;
    bool done = false;
    Float(value, 0.9f, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InQuad).OnComplete([&] { done = true; });
    Frames(15);
    const float forwardAtHalf = value;
    EXPECT_NEAR(forwardAtHalf, 0.3f + 0.6f * 0.25f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(value, 0.9f, 1e-4f);
    // On the way back InQuad is run in reverse, giving 0.45 again at the midpoint; easing the
    // return afresh from 0.9 would give 0.75.
    Frames(15);
    EXPECT_NEAR(value, forwardAtHalf, 1e-4f);  // the same curve, played backwards
    Frames(14);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 0.3f);
}

TEST_F(Tweens, EndlessLoopsNeverCompleteUntilKilledWithComplete) {
    float value = 0;
    int completions = 0;
    TweenHandle h = Float(value, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Frames(600);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.IsActive());
    // After 100 plays of 0.1 s, completing writes the target, 1, and not the start, where an even
    // number of yoyo plays would end.
    h.Kill(true);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, FromShowsTheStartValueAtOnceEvenDuringADelay) {
    float value = 0.5f;
    Float(value, 1, 0.5f).SetDelay(1).From(0.0f);
    EXPECT_EQ(value, 0);
    Frames(60);
    EXPECT_EQ(value, 0);
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(Tweens, FromWithAValueOfAnotherKindIsABugThatIsIgnored) {
    float value = 0;
    TweenHandle h = Float(value, 1, 0.5f);
    ScopedLogCapture capture;
    // In a debug build the statement runs in a child process, so the capture here sees no message;
    // with NDEBUG it runs in this process, and the log and the untouched value can be checked.
    EXPECT_DEBUG_DEATH(h.From(Vec2{1, 1}), "another kind");
#ifdef NDEBUG
    EXPECT_TRUE(capture.Contains("another kind"));
    EXPECT_EQ(value, 0);
#endif
}

TEST_F(Tweens, AHandleKeptAfterItsTweenEndedIsHarmless) {
    float a = 0, b = 0;
    TweenHandle old = Float(a, 1, 0.1f);
    Frames(10);
    ASSERT_FALSE(old.IsActive());
    Float(b, 1, 1).SetId(1);
    // The ended handle is given b's id and settings that would visibly delay or change b; b must
    // still end on time after 60 frames.
    old.SetId(1).SetDelay(3).SetEase(Ease::OutBounce).SetLoops(-1).SetRealTime().From(0.5f).OnComplete([] {
        ADD_FAILURE() << "ended tween called back";
    });
    old.Pause();
    old.Kill(true);
    TweenHandle().SetDelay(1).Kill(true);
    EXPECT_EQ(a, 1);
    Frames(60);
    EXPECT_EQ(b, 1);
}

TEST_F(Tweens, ColourTweensMoveAllChannelsAndAlphaTweensOnlyTheAlpha) {
    Color colour{1, 0, 0, 1};
    auto get = [&] { return colour; };
    auto set = [&](Color c) { colour = c; };
    tweens.TweenColor(get, set, Color{0, 1, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(colour, (Color{0, 1, 0, 0}));

    Color sprite{0.2f, 0.4f, 0.6f, 0};
    tweens.TweenAlpha([&] { return sprite; }, [&](Color c) { sprite = c; }, 1, 1).SetEase(Ease::Linear);
    Frames(30);
    // The setter receives a whole colour, so the other channels must be read afresh for a write
    // and not kept from the start.
    sprite.r = 0.9f;  // tinted by something else meanwhile: kept
    Frames(30);
    EXPECT_EQ(sprite, (Color{0.9f, 0.4f, 0.6f, 1}));
}

TEST_F(Tweens, DestroyingTheManagerFreesEveryTween) {
    auto token = std::make_shared<int>(0);
    {
        TweenManager local;
        float value = 0;
        local.FloatTo([token, &value] { return value; }, [token, &value](float v) { value = v; }, 1, 1)
            .OnComplete([token] {});
        // One count for token itself and one for each closure: getter, setter and callback.
        EXPECT_EQ(token.use_count(), 4);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(Tweens, EndedTweensAreFreedAtTheEndOfTheFrame) {
    auto token = std::make_shared<int>(0);
    float value = 0;
    tweens.FloatTo([token, &value] { return value; }, [token, &value](float v) { value = v; }, 1, 0.1f);
    TweenHandle killed =
        tweens.FloatTo([token, &value] { return value; }, [token, &value](float v) { value = v; }, 1, 5);
    // Killed before its first frame, while the other runs out within the 6 frames; the handle kept
    // here must not hold the closures.
    killed.Kill();
    Frames(6);
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace mivo
