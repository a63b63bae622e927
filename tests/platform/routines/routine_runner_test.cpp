/*
 * Drives a RoutineRunner by hand, frame by frame, and checks when coroutines, delayed calls and
 * repeats resume, end and free their frames. Small coroutines write to logs, flags and counters
 * held by the fixture or the test, and a FrameProbe inside some of them shows when a frame is
 * destroyed. Time has to begin a frame before the runner updates, because waits are measured
 * against it; one test splits these two steps to act between them. Start runs a body up to its
 * first wait, so effects can appear before any frame.
 */
#include "platform/routines/routine_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "frame_probe.h"
#include "platform/log/platform_log.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;


class Routines : public testing::Test {
protected:
    void Frame(double dt = kFrame) {
        time.BeginFrame(dt);
        runner.Update(time);
    }
    // Runs frames until `flag` turns true; the number of frames run, or -1 after `limit`.
    int FramesUntil(const bool& flag, int limit, double dt = kFrame) {
        // The flag is read after the frame, so the result counts from 1. One that is already true
        // on entry still costs a frame.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(dt);
            if (flag) return frame;
        }
        return -1;
    }

    // Declared before the runner: frames still alive at the end of a test touch
    // them when the runner goes down.
    std::vector<std::string> log;
    int live = 0;
    int resumes = 0;
    Time time;  // the runner keeps its address
    RoutineRunner runner;
};

// Takes the wait by value, so that it moves into the coroutine frame and outlives the temporary
// the caller passed to Start.
Routine AwaitThenSet(RoutineWait wait, bool& done) {
    co_await std::move(wait);
    done = true;
}

// With zero steps there is no wait at all, and the routine finishes inside Start.
Routine Steps(std::vector<std::string>& log, int steps) {
    log.push_back("begin");
    for (int i = 1; i <= steps; ++i) {
        co_await NextFrame();
        log.push_back("step " + std::to_string(i));
    }
    log.push_back("end");
}

TEST_F(Routines, StartRunsTheBodyUpToItsFirstWaitThenOneStepPerFrame) {
    RoutineHandle h = runner.Start(Steps(log, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "step 1"}));
    Frame();
    // No wait follows the last step, so "end" is logged in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "step 1", "step 2", "end"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Routines, EveryRoutineGetsItsOwnId) {
    RoutineHandle a = runner.Start(Steps(log, 1));
    RoutineHandle b = runner.DelayCall(1, [] {}, TimeKind::Game);
    RoutineHandle c = runner.Start(Steps(log, 0));  // ends inside Start
    EXPECT_GT(a.Id(), 0);
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_NE(b.Id(), c.Id());
    EXPECT_NE(a.Id(), c.Id());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(RoutineHandle().Id(), 0);
}

struct SecondsCase {
    double frameTime;
    double seconds;
    // Counted from 1: the first frame after Start is frame 1.
    int expectedFrame;
};

class SecondsWaits : public Routines, public testing::WithParamInterface<SecondsCase> {};

// Ends in the first frame whose summed time reaches the wait, including sums that
// fall a rounding error short (10 x 0.1 = 0.9999999999999999) and waits written as
// floats, a rounding above their decimal value.
TEST_P(SecondsWaits, EndInTheFrameTheSummedTimeReachesTheWait) {
    const SecondsCase c = GetParam();
    bool gameDone = false;
    bool realDone = false;
    runner.Start(AwaitThenSet(WaitSeconds(c.seconds), gameDone));
    runner.Start(AwaitThenSet(WaitRealSeconds(c.seconds), realDone));
    // Each frame before the expected one must leave both waits open. The time scale is untouched
    // here, so game and real time run alike.
    for (int frame = 1; frame < c.expectedFrame; ++frame) {
        Frame(c.frameTime);
        ASSERT_FALSE(gameDone) << "game wait ended early, frame " << frame;
        ASSERT_FALSE(realDone) << "real wait ended early, frame " << frame;
    }
    Frame(c.frameTime);
    EXPECT_TRUE(gameDone);
    EXPECT_TRUE(realDone);
}

// With 0.25 s frames a wait of 0.3 s is still short after one frame and is passed at 0.5 s, in
// frame 2. Waits of zero or less still take one frame, since a wait does not end inside Start.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SecondsWaits,
                         testing::Values(SecondsCase{1.0 / 60, 1.0, 60}, SecondsCase{0.1, 1.0, 10},
                                         SecondsCase{1.0 / 30, 0.5, 15}, SecondsCase{0.1, 0.3, 3},
                                         SecondsCase{1.0 / 60, 0.1f, 6},  // 0.1f is above 0.1
                                         SecondsCase{0.25, 0.3, 2}, SecondsCase{1.0 / 60, 0.0, 1},
                                         SecondsCase{1.0 / 60, -1.0, 1}));

TEST_F(Routines, AtTimeScaleZeroGameWaitsStandStillAndRealWaitsGoOn) {
    bool gameDone = false;
    bool realDone = false;
    runner.Start(AwaitThenSet(WaitSeconds(1), gameDone));
    runner.Start(AwaitThenSet(WaitRealSeconds(1), realDone));
    time.SetTimeScale(0);
    EXPECT_EQ(FramesUntil(realDone, 200), 60);
    // All 200 frames run without the flag turning true, because each adds zero game time.
    EXPECT_EQ(FramesUntil(gameDone, 200), -1);
    time.SetTimeScale(1);
    // The frames at scale zero counted for nothing, so the whole second is still to go: 60 frames.
    EXPECT_EQ(FramesUntil(gameDone, 200), 60);
}

TEST_F(Routines, GameWaitsFollowTheTimeScale) {
    bool done = false;
    runner.Start(AwaitThenSet(WaitSeconds(1), done));
    // Each frame now adds 1/120 s of game time, so one second takes 120 frames.
    time.SetTimeScale(0.5f);
    EXPECT_EQ(FramesUntil(done, 500), 120);
}

TEST_F(Routines, WaitsCountFromTheFrameTheyBegin) {
    // The second wait of a routine begins when the first ends, not at Start.
    auto twoWaits = [](std::vector<std::string>& log) -> Routine {
        // The routine gets the log as a parameter and not as a capture, because captures stay in
        // the lambda object and are not part of the coroutine frame.
        co_await WaitSeconds(0.5);
        log.push_back("first");
        co_await WaitSeconds(0.5);
        log.push_back("second");
    };
    runner.Start(twoWaits(log));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Frames 31 to 59 leave the second wait one frame short of its half second; frame 60 completes
    // it.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

struct ConditionCase {
    const char* name;
    bool isUntil;
};

class ConditionWaits : public Routines, public testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionWaits, EndInTheFirstFrameTheConditionAllowsButNeverInTheFrameTheyBegin) {
    const bool until = GetParam().isUntil;
    bool ready = true;  // already satisfied for an Until: must still wait a frame
    // The While kind starts with its condition true, so it has a reason to wait. Each kind reads
    // its own flag, and the other one has no effect.
    bool flip = !until;
    auto condition = [&] { return until ? ready : flip; };
    int asked = 0;
    auto counted = [&] {
        ++asked;
        return condition();
    };
    bool done = false;
    runner.Start(AwaitThenSet(until ? WaitUntil(counted) : WaitWhile(counted), done));
    EXPECT_FALSE(done);
    // Start does not evaluate the condition; the first question comes with the first frame.
    EXPECT_EQ(asked, 0);
    // Puts the condition in its blocking state before the first check, so the five frames below
    // must all find it closed.
    if (until) {
        ready = false;
    } else {
        flip = true;
    }
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(done);
    EXPECT_EQ(asked, 5);  // once per frame
    if (until) {
        ready = true;
    } else {
        flip = false;
    }
    Frame();
    EXPECT_TRUE(done);
    // The sixth question is the one that ends the wait.
    EXPECT_EQ(asked, 6);
}

// The names become suffixes of the test names, so they must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, ConditionWaits,
                         testing::Values(ConditionCase{"Until", true}, ConditionCase{"While", false}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine Inner(std::vector<std::string>& log, int& live) {
    FrameProbe probe(live);
    log.push_back("inner begin");
    co_await NextFrame();
    log.push_back("inner end");
}

// Awaits Inner directly, without a runner.Start, so both run as one routine with two frames. The
// temporary Routine dies at the end of the co_await expression, which frees the inner frame before
// the next line is logged.
Routine Outer(std::vector<std::string>& log, int& live) {
    FrameProbe probe(live);
    log.push_back("outer begin");
    co_await Inner(log, live);
    log.push_back("outer after inner");
    co_await NextFrame();
    log.push_back("outer end");
}

TEST_F(Routines, ANestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    RoutineHandle h = runner.Start(Outer(log, live));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    EXPECT_EQ(live, 2);
    Frame();
    // The caller goes on in the frame the nested routine ends; the nested frame is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer after inner"}));
    EXPECT_EQ(live, 1);
    Frame();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, StoppingAnOuterRoutineDestroysItsNestedOnes) {
    RoutineHandle h = runner.Start(Outer(log, live));
    EXPECT_EQ(live, 2);
    // Both frames go inside this call, with no further update needed: `live` falls from 2 to 0.
    h.Stop();
    EXPECT_EQ(live, 0);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
}

// With zero wait frames it throws the first time it runs, which for a routine passed to Start
// means inside Start.
Routine Thrower(int waitFrames) {
    for (int i = 0; i < waitFrames; ++i) co_await NextFrame();
    throw std::runtime_error("broken chart");
}

Routine CatchesNested(std::string& caught) {
    try {
        co_await Thrower(1);
    } catch (const std::exception& e) {
        // Copies the text, because the exception object does not outlive the handler.
        caught = e.what();
    }
}

TEST_F(Routines, ANestedRoutinesExceptionReachesTheCallersAwait) {
    std::string caught;
    ScopedLogCapture capture;
    RoutineHandle h = runner.Start(CatchesNested(caught));
    Frame();
    EXPECT_EQ(caught, "broken chart");
    EXPECT_FALSE(h.IsRunning());
    // An exception the caller has handled is not reported by the runner.
    EXPECT_TRUE(capture.Lines().empty());
}

struct ThrowCase {
    const char* name;
    int waitFrames;  // 0: throws inside Start
    bool nested;
};

class Exceptions : public Routines, public testing::WithParamInterface<ThrowCase> {};

TEST_P(Exceptions, EndTheRoutineAndLogItsId) {
    const ThrowCase c = GetParam();
    // Without captures, so nothing in the coroutine depends on the lambda object; the frame count
    // is copied into the coroutine frame.
    auto wrapper = [](int frames) -> Routine { co_await Thrower(frames); };
    ScopedLogCapture capture;
    // Three steps keep it alive through the two frames below, so it still has one step left when
    // the other routine has failed.
    RoutineHandle bystander = runner.Start(Steps(log, 3));
    RoutineHandle h = runner.Start(c.nested ? wrapper(c.waitFrames) : Thrower(c.waitFrames));
    // The latest throw comes in the first frame. The second one shows that the ended routine is
    // not resumed or logged again.
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(capture.Lines().size(), 1u);
    // The trailing space keeps an id such as 1 from matching the start of 12. The id can be read
    // even when the routine failed inside Start.
    EXPECT_NE(capture.Lines()[0].find("Routine " + std::to_string(h.Id()) + " "), std::string::npos)
        << capture.Lines()[0];
    EXPECT_TRUE(capture.Contains("broken chart"));
    EXPECT_TRUE(bystander.IsRunning());
    Frame();
    EXPECT_EQ(log.back(), "end");
}

INSTANTIATE_TEST_SUITE_P(Places, Exceptions,
                         testing::Values(ThrowCase{"InsideStart", 0, false}, ThrowCase{"InUpdate", 1, false},
                                         ThrowCase{"NestedInsideStart", 0, true},
                                         ThrowCase{"NestedInUpdate", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, AThrowingCallOrConditionEndsOnlyThatRoutine) {
    ScopedLogCapture capture;
    // Would be called every frame, so a repeat that survived its exception would add a second log
    // line in the second frame.
    RoutineHandle call = runner.Repeat(0, 0, [] { throw std::runtime_error("bad call"); }, TimeKind::Game);
    bool done = false;
    // The lambda states its bool result because its body has no return from which to deduce one.
    RoutineHandle waiting =
        runner.Start(AwaitThenSet(WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); }), done));
    Frame();
    Frame();
    EXPECT_FALSE(call.IsRunning());
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_FALSE(done);
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("Routine " + std::to_string(call.Id()) + " ended by an exception: bad call"));
    EXPECT_TRUE(capture.Contains("Routine " + std::to_string(waiting.Id()) + " ended by an exception: bad condition"));
}

Routine Starter(RoutineRunner& runner, std::vector<std::string>& log) {
    co_await NextFrame();
    // Starts a routine while the runner is in the middle of a pass. "begin" comes before "started"
    // because Start returns after the first part has run.
    runner.Start(Steps(log, 1));
    log.push_back("started");
}

TEST_F(Routines, ARoutineStartedDuringUpdateRunsItsFirstPartAtOnceAndResumesNextUpdate) {
    runner.Start(Starter(runner, log));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "started"}));
    // The new routine was not resumed in the pass that started it, so its first step comes here.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "started", "step 1", "end"}));
}

TEST_F(Routines, AWaitBegunBeforeTheRoutinePassOfAFrameIsFirstCheckedNextFrame) {
    // Like a component's Update starting a routine: the frame has begun, the routine
    // pass of that frame is still to come. A flash of one frame must be drawn.
    Frame();
    // Begins the frame without the routine pass, which leaves the test where a component's Update
    // would run.
    time.BeginFrame(kFrame);
    runner.Start(Steps(log, 1));
    bool done = false;
    runner.Start(AwaitThenSet(WaitSeconds(2 * kFrame), done));
    // Both waits began in this very frame, so this pass resumes neither.
    runner.Update(time);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frame();
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(done);  // the time before its frame's routine pass does not count
    // The wait of two frame times has counted one in the previous pass and reaches the second
    // here.
    Frame();
    EXPECT_TRUE(done);
}

Routine Forever(int& resumes, int& live) {
    FrameProbe probe(live);
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// Covers the three ways to stop, through the handle, by passing the handle and by passing the id.
// `live` reaches 0 before another frame runs, and no body gets to its first resume.
TEST_F(Routines, StoppingByHandleIdOrRunnerDestroysTheFrameAtOnce) {
    RoutineHandle a = runner.Start(Forever(resumes, live));
    RoutineHandle b = runner.Start(Forever(resumes, live));
    RoutineHandle c = runner.Start(Forever(resumes, live));
    EXPECT_EQ(live, 3);
    a.Stop();
    runner.Stop(b);
    runner.Stop(c.Id());
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(runner.IsRunning(b));
    EXPECT_FALSE(runner.IsRunning(c.Id()));
    Frame();
    EXPECT_EQ(resumes, 0);
}

TEST_F(Routines, AHandleKeptAfterItsRoutineEndedIsHarmless) {
    RoutineHandle old = runner.Start(Steps(log, 1));
    Frame();
    Frame();  // swept away
    ASSERT_FALSE(old.IsRunning());
    // Started after the old routine was removed, so a stale handle or id that matched the wrong
    // entry would hit this one.
    RoutineHandle fresh = runner.Start(Forever(resumes, live));
    old.Stop();
    runner.Stop(old);
    runner.Stop(old.Id());
    // A default handle has id 0, while a started routine has an id above 0, so stopping it matches
    // nothing.
    RoutineHandle().Stop();
    runner.Stop(RoutineHandle());
    runner.Stop(12345);
    EXPECT_TRUE(fresh.IsRunning());
    Frame();
    EXPECT_EQ(resumes, 1);
}

// Takes the handle by reference, so that the test can fill it in after this routine has been
// started.
Routine StopsOther(RoutineHandle& victim, std::vector<std::string>& log) {
    co_await NextFrame();
    log.push_back("stopper");
    victim.Stop();
}

Routine Logs(const char* name, std::vector<std::string>& log, int& live) {
    FrameProbe probe(live);
    for (;;) {
        co_await NextFrame();
        log.push_back(name);
    }
}

TEST_F(Routines, ARoutineStoppedLaterInTheSamePassIsNotResumed) {
    RoutineHandle victim;
    // Started first and so resumed first: the victim is still due in this pass when it is stopped,
    // and must be skipped.
    runner.Start(StopsOther(victim, log));
    victim = runner.Start(Logs("victim", log, live));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
    EXPECT_EQ(live, 0);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
}

TEST_F(Routines, ARoutineStoppedEarlierInTheSamePassEndsToo) {
    RoutineHandle victim = runner.Start(Logs("victim", log, live));
    // Here the victim comes first, so it logs once before it is stopped, and its frame is gone by
    // the end of the same pass.
    runner.Start(StopsOther(victim, log));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"victim", "stopper"}));
    EXPECT_EQ(live, 0);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"victim", "stopper"}));
}

// Reads its own handle by reference, because the handle is assigned after Start returns. That is
// in time, since the first use follows a wait.
Routine StopsItself(RoutineHandle& self, std::vector<std::string>& log, int& live) {
    FrameProbe probe(live);
    co_await NextFrame();
    self.Stop();
    // Still running: the frame must not have been destroyed under our feet.
    log.push_back(live == 1 ? "alive after stop" : "destroyed while running");
    // Suspending here lets the runner destroy the frame, so the line below is not reached.
    co_await NextFrame();
    log.push_back("resumed after stop");
}

TEST_F(Routines, ARoutineThatStopsItselfIsDestroyedOnceItSuspends) {
    RoutineHandle self;
    self = runner.Start(StopsItself(self, log, live));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"alive after stop"}));
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(self.IsRunning());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"alive after stop"}));
}

Routine StopsEverything(RoutineRunner& runner, int& live) {
    FrameProbe probe(live);
    co_await NextFrame();
    // Called from inside a running routine, so every other frame can go, but this one has to last
    // until its next wait.
    runner.StopAll();
    co_await NextFrame();
    ADD_FAILURE() << "resumed after StopAll";
}

TEST_F(Routines, StopAllFromInsideARoutineEndsEveryRoutineIncludingItself) {
    runner.Start(Forever(resumes, live));
    runner.Start(StopsEverything(runner, live));
    runner.Start(Forever(resumes, live));
    // Due after 0.1 s, or 6 frames, so the 10 frames at the end would show it if it had survived.
    runner.DelayCall(0.1, [] { ADD_FAILURE() << "call after StopAll"; }, TimeKind::Game);
    Frame();
    // The other Forever comes later in the pass and was stopped before its turn, so the counter
    // stays at 1.
    EXPECT_EQ(resumes, 1);  // the first one ran before StopAll
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runner.RunningCount(), 0u);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(resumes, 1);
}

TEST_F(Routines, ADelayedCallMayStopRoutinesAndItself) {
    RoutineHandle victim = runner.Start(Forever(resumes, live));
    RoutineHandle self;
    int calls = 0;
    // Stops its own repeat while the call is still running. The lambda holds the handle by
    // reference, because Repeat returns it after the lambda has been created.
    self = runner.Repeat(0, 0, [&] {
        ++calls;
        victim.Stop();
        self.Stop();
    }, TimeKind::Game);
    Frame();
    // A repeat with interval zero would call again in this frame.
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(self.IsRunning());
}

Routine WaitsFor(RoutineHandle& other, bool& done) {
    co_await NextFrame();  // `other` is filled in after this Start
    // Awaits a handle, not a Routine: the other routine keeps running on its own in the runner,
    // and this one only watches for its end.
    co_await other;
    done = true;
}

TEST_F(Routines, AwaitingAStartedRoutineWaitsForItsEnd) {
    bool done = false;
    RoutineHandle other;
    runner.Start(WaitsFor(other, done));  // earlier in the pass than the one it waits for
    other = runner.Start(Steps(log, 3));
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(done) << "frame " << i + 1;
    }
    // The other routine ends in frame 3, but the waiting one was checked earlier in that pass and
    // still saw it running. It notices the end in frame 4.
    EXPECT_FALSE(other.IsRunning());
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(Routines, AwaitingAStoppedRoutineEndsTheWait) {
    RoutineHandle other = runner.Start(Forever(resumes, live));
    bool done = false;
    runner.Start(WaitsFor(other, done));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(done);
    // A stop counts as an end for whoever is waiting, although the stopped routine did not run to
    // completion.
    other.Stop();
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(Routines, ADelayedCallRunsOnceInItsOwnTime) {
    int gameCalls = 0;
    int realCalls = 0;
    runner.DelayCall(0.5, [&] { ++gameCalls; }, TimeKind::Game);
    runner.DelayCall(0.5, [&] { ++realCalls; }, TimeKind::Real);
    time.SetTimeScale(0);
    // 29 frames are just short of 0.5 s of real time; the next frame reaches it.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_EQ(realCalls, 0);
    Frame();
    EXPECT_EQ(realCalls, 1);
    // Another second of frames shows that the real-time call does not repeat and that the
    // game-time call has not moved at scale zero.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    time.SetTimeScale(1);
    // The game-time call needs its full 30 frames after the scale is restored.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(gameCalls, 1);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

TEST_F(Routines, RepeatKeepsItsRhythmAcrossFramesThatDoNotDivideTheInterval) {
    // 0.5 s first delay, then every 0.25 s, at 0.1 s frames: due at 0.5, 0.75, 1.0,
    // 1.25, 1.5 s, so the calls land in frames 5, 8, 10, 13, 15 (no drift to 11, 14).
    std::vector<int> callFrames;
    int frame = 0;
    RoutineHandle h = runner.Repeat(0.5, 0.25, [&] { callFrames.push_back(frame); }, TimeKind::Game);
    // The loop counts in the variable the callback reads, so each call records the frame it
    // happens in.
    for (frame = 1; frame <= 15; ++frame) Frame(0.1);
    // Each due time follows from the previous due time, not from the frame that made the call. The
    // call due at 0.75 s runs at 0.8 s, and the next one is still due at 1.0 s, not 1.05 s.
    EXPECT_EQ(callFrames, (std::vector<int>{5, 8, 10, 13, 15}));
    h.Stop();
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_EQ(callFrames.size(), 5u);
}

TEST_F(Routines, RepeatWithIntervalZeroCallsEveryFrameAndAHitchCausesNoBurst) {
    int every = 0;
    runner.Repeat(0, 0, [&] { ++every; }, TimeKind::Real);
    int fast = 0;
    // The interval is shorter than a frame, so at least one call is due in each frame.
    runner.Repeat(0, 0.01, [&] { ++fast; }, TimeKind::Real);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(every, 10);
    EXPECT_EQ(fast, 10);  // at most one call per frame
    // 30 intervals of 0.01 s fit into this frame, yet it adds a single call, and the missed ones
    // are dropped.
    Frame(0.3);
    EXPECT_EQ(every, 11);
    EXPECT_EQ(fast, 11);
}

TEST_F(Routines, DestroyingTheRunnerDestroysEveryFrame) {
    {
        RoutineRunner local;
        local.Start(Forever(resumes, live));
        local.Start(Outer(log, live));
        // The probe is held through a shared pointer, so copies of the lambda would share one
        // probe and count once. It shows that the runner also frees what a pending call has
        // captured.
        local.DelayCall(1, [probe = std::make_shared<FrameProbe>(live)] {}, TimeKind::Game);
        // One for Forever, two for Outer with its nested Inner, and one for the probe in the
        // delayed call.
        EXPECT_EQ(live, 4);
    }
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, StartingAnEmptyRoutineIsABugThatIsIgnored) {
    Routine r = Steps(log, 1);
    // This start is valid and moves the coroutine out, which leaves `r` empty for the second
    // attempt.
    runner.Start(std::move(r));
    ScopedLogCapture capture;
    RoutineHandle h;
    // NOLINTNEXTLINE(bugprone-use-after-move): the misuse under test
    EXPECT_DEBUG_DEATH(h = runner.Start(std::move(r)), "empty or finished");
#ifdef NDEBUG
    // With NDEBUG the statement runs in this process, so the handle and the log can be checked.
    // Otherwise it runs in a child process that dies, and `h` is not assigned here.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("empty or finished"));
#endif
    // The routine from the valid start is still running and was not disturbed.
    EXPECT_EQ(runner.RunningCount(), 1u);
}

TEST_F(Routines, AnUnstartedRoutineRunsNothingAndFreesItsFrame) {
    {
        // Creating the coroutine does not enter its body, so nothing is logged and no probe is
        // built. The Routine object owns the frame and frees it when the block ends.
        Routine r = Outer(log, live);
        EXPECT_TRUE(r.Valid());
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace mivo
