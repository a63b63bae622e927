// Routines owned by scene objects, driven by a real engine frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "frame_probe.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using test_support::kFrame;


// Adds one tick per resume and has no end of its own, so only a stop or a teardown can bring
// `live` back down. The part before the first wait runs inside Start, which raises `live` before
// any frame has run.
Routine Ticks(int& ticks, int& live) {
    FrameProbe probe(live);
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

// Hands the component's Update to a replaceable function, so that a test can run code in the
// middle of an engine frame.
class OnUpdate : public Component {
public:
    std::function<void()> fn;

protected:
    void Update() override {
        // Calling an empty std::function throws, so a component without a function does nothing.
        if (fn) fn();
    }
};

class OwnedRoutines : public testing::Test {
protected:
    // Before the engine: routines still running at the end of a test write to them
    // when the engine goes down.
    int ticks = 0;
    int otherTicks = 0;
    int live = 0;
    Engine engine;
    // These two references are bound to the engine, so they have to be declared after it.
    World& world = engine.GetWorld();
    RoutineRunner& runner = engine.Routines();
};

TEST_F(OwnedRoutines, DeactivatingAnObjectEndsItsRoutinesAndThoseOfItsChildren) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent);
    GameObject& other = world.CreateObject("other");
    RoutineHandle a = runner.Start(Ticks(ticks, live), &parent);
    RoutineHandle b = runner.Start(Ticks(ticks, live), &child);
    // Due after one second, which is 60 frames. The 70 frames run further down would expose a call
    // that survived.
    RoutineHandle c = runner.DelayCall(1, [] { ADD_FAILURE() << "call of an inactive owner"; }, TimeKind::Game, &child);
    RoutineHandle d = runner.Start(Ticks(otherTicks, live), &other);
    engine.RunFrame(kFrame);
    // The routines of parent and child share this counter and add one each.
    EXPECT_EQ(ticks, 2);
    parent.SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(d.IsRunning());
    // What remains is the frame of `other`; the delayed call carries no probe.
    EXPECT_EQ(live, 1);
    parent.SetActive(true);  // ended routines stay ended, as on a phone engine
    for (int i = 0; i < 70; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(ticks, 2);
    // One tick from the frame before the deactivation and 70 from the loop.
    EXPECT_EQ(otherTicks, 71);
}

TEST_F(OwnedRoutines, DestroyingAnObjectEndsItsRoutinesAtTheEndOfThatFrame) {
    GameObject& doomed = world.CreateObject("doomed");
    RoutineHandle h = runner.Start(Ticks(ticks, live), &doomed);
    world.Destroy(doomed);
    engine.RunFrame(kFrame);  // the object lives until the end of this frame
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    engine.RunFrame(kFrame);
    EXPECT_EQ(ticks, 1);
}

TEST_F(OwnedRoutines, AnOwnerThatIsGoneCountsAsAStopEvenUntold) {
    // A runner the engine does not know: only the owner's alive token tells it.
    RoutineRunner own;
    GameObject& doomed = world.CreateObject("doomed");
    RoutineHandle h = own.Start(Ticks(ticks, live), &doomed);
    RoutineHandle call = own.Repeat(0, 0, [&] { ++ticks; }, TimeKind::Game, &doomed);
    world.Destroy(doomed);
    // This frame destroys the object but does not update `own`, so the checks that follow hold
    // before that runner has had any pass.
    engine.RunFrame(kFrame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(call.IsRunning());
    EXPECT_EQ(own.RunningCount(), 0u);
    // The pass that meets the missing owner must neither resume the routine nor make the repeated
    // call, and must leave no frame behind.
    own.Update(engine.GetTime());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(live, 0);
}

TEST_F(OwnedRoutines, StartingOnAnInactiveOwnerIsRefusedWithAWarning) {
    GameObject& sleeper = world.CreateObject("sleeper");
    sleeper.SetActive(false);
    ScopedLogCapture capture;
    // The body does not run even up to its first wait, so no probe raises `live`.
    RoutineHandle h = runner.Start(Ticks(ticks, live), &sleeper);
    RoutineHandle call = runner.DelayCall(0, [&] { ++ticks; }, TimeKind::Game, &sleeper);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(call.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(capture.Contains("'sleeper' is inactive"));
    engine.RunFrame(kFrame);
    EXPECT_EQ(ticks, 0);
}

// Ends itself indirectly, by switching off its owner while its own body is executing. Reading
// `live` right afterwards shows whether the frame outlived that call; it may be destroyed once the
// next co_await suspends it.
Routine DeactivatesItsOwner(GameObject& owner, std::vector<std::string>& log, int& live) {
    FrameProbe probe(live);
    co_await NextFrame();
    owner.SetActive(false);
    log.push_back(live == 1 ? "still alive" : "destroyed while running");
    co_await NextFrame();
    log.push_back("resumed");
}

TEST_F(OwnedRoutines, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    GameObject& o = world.CreateObject("o");
    std::vector<std::string> log;
    runner.Start(DeactivatesItsOwner(o, log, live), &o);
    engine.RunFrame(kFrame);
    // A second frame shows that the wait after the deactivation is not resumed.
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"still alive"}));
    EXPECT_EQ(live, 0);
}

// Notes the frame number at the start, after a one-frame wait and after a wait of two frame times.
Routine NotesFrames(const Time& time, std::vector<std::int64_t>& frames) {
    frames.push_back(time.FrameCount());
    co_await NextFrame();
    frames.push_back(time.FrameCount());
    co_await WaitSeconds(2 * kFrame);
    frames.push_back(time.FrameCount());
}

TEST_F(OwnedRoutines, ARoutineStartedInAComponentsUpdateResumesInTheNextFrame) {
    GameObject& o = world.CreateObject("o");
    auto& c = o.AddComponent<OnUpdate>();
    std::vector<std::int64_t> frames;
    bool started = false;
    c.fn = [&] {
        // The exchange returns the old value, so the routine is started in the first Update and
        // later ones return here.
        if (std::exchange(started, true)) return;
        runner.Start(NotesFrames(engine.GetTime(), frames), &o);
    };
    for (int i = 0; i < 6; ++i) engine.RunFrame(kFrame);
    // Stops the test before the indexing below if a note is missing.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    // If the second note falls in frame 11, the wait begins there and ends in frame 13.
    EXPECT_EQ(frames[2], frames[1] + 2);
}

TEST(EngineTeardown, TheEngineGoingDownWithRoutinesRunningFreesThemAll) {
    // Both counters stand outside the block because the routines refer to them until the engine is
    // gone.
    int live = 0;
    int ticks = 0;
    {
        Engine local;
        GameObject& o = local.GetWorld().CreateObject("o");
        local.Routines().Start(Ticks(ticks, live), &o);
        // Started without an owner, so its frame depends on the runner alone being torn down.
        local.Routines().Start(Ticks(ticks, live));
        local.RunFrame(kFrame);
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace mivo
