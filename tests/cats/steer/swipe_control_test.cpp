// The shop's swipe detector: what a release means after the drag before it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cats/swipe_control.h"
#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// Drives one SwipeControl in an engine with hand-fed pointer events and records what it raises.
// Gesture spends one frame on the press, on each move and on the release, so the gap between
// neighbouring x values is the step the detector judges. Moves are recorded apart from the other
// events, which leaves the event list with just the start and the outcome of a gesture.
constexpr double kFrame = 1.0 / 60;

class SwipeControlTest : public ::testing::Test {
protected:
    SwipeControlTest() {
        // The swipe log lines are checked below, so logging must be on. The level is static state,
        // which is why the destructor puts it back to None.
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
        engine.GetInput().SetScreenSize({540, 960});
        swipe = &engine.GetWorld().CreateObject("ShopSwipe").AddComponent<SwipeControl>();
        subs.push_back(swipe->onStart.Subscribe([this] { events.push_back("start"); }));
        subs.push_back(swipe->onMove.Subscribe([this](float d) { moves.push_back(d); }));
        subs.push_back(swipe->onSwipeLeft.Subscribe([this] { events.push_back("left"); }));
        subs.push_back(swipe->onSwipeRight.Subscribe([this] { events.push_back("right"); }));
        subs.push_back(swipe->onStop.Subscribe([this] { events.push_back("stop"); }));
        subs.push_back(swipe->onClick.Subscribe([this](Vec2 at) {
            events.push_back("click");
            clicks.push_back(at);
        }));
        // Gives the new component a frame before the first press.
        engine.RunFrame(kFrame);
    }
    ~SwipeControlTest() override { GameSystem::SetConfiguredLogLevel(LogLevel::None); }

    void Step(const std::function<void(Input&)>& feed) {
        Input& input = engine.GetInput();
        input.BeginFrame();
        feed(input);
        engine.RunFrame(kFrame);
        // Keeps this frame's press or release from being seen again by a later frame.
        input.BeginFrame();
    }
    // Press at `from`, one move per entry of `xs` (absolute x), release at the last x.
    void Gesture(int id, Vec2 from, const std::vector<float>& xs) {
        Step([&](Input& in) { in.PointerDown(id, from); });
        // With no moves the release lands on the press point; y never changes during a gesture.
        Vec2 at = from;
        for (float x : xs) {
            at.x = x;
            Step([&](Input& in) { in.PointerMove(id, at); });
        }
        // The release has its own frame but repeats the last position, so the outcome must come
        // from the last move's step, not from this zero step.
        Step([&](Input& in) { in.PointerUp(id, at); });
    }

    ScopedLogCapture quiet;
    Engine engine;
    SwipeControl* swipe = nullptr;
    std::vector<std::string> events;
    std::vector<float> moves;
    std::vector<Vec2> clicks;
    // Declared last and so destroyed first, before the vectors its callbacks write to and before
    // the engine.
    std::vector<Subscription> subs;
};

struct ReleaseCase {
    const char* name;
    std::vector<float> xs;  // from a press at x = 200
    const char* expected;
};

class SwipeControlReleaseTest : public SwipeControlTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SwipeControlReleaseTest, ReleaseIsJudgedByTheLastStep) {
    const ReleaseCase& c = GetParam();
    Gesture(3, {200, 300}, c.xs);
    // One start and one outcome: a release must not raise, say, both a swipe and a stop.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "start");
    EXPECT_EQ(events[1], c.expected);
    EXPECT_EQ(swipe->PointerId(), SwipeControl::noPointerId);
}

// The limit is 50 per step, inclusive to the right and exclusive to the left. From 200, {210, 270}
// ends with a step of 60 and swipes, while {220, 240, 260} also travels 60 but in steps of 20 and
// stops. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Releases, SwipeControlReleaseTest,
    ::testing::Values(
        // No move: the step is 0 (positions start at the press), a click, not a right swipe.
        ReleaseCase{"TapIsClick", {}, "click"},
        ReleaseCase{"SmallDriftIsClick", {203}, "click"},
        ReleaseCase{"FastLastStepRightIsSwipeRight", {210, 270}, "right"},
        ReleaseCase{"StepOfExactlyMaxSpeedIsSwipeRight", {250}, "right"},
        ReleaseCase{"FastLastStepLeftIsSwipeLeft", {190, 130}, "left"},
        // -50 is not below -maxSpeed: judged by the distance from the press (50).
        ReleaseCase{"StepOfMinusMaxSpeedIsStop", {150}, "stop"},
        ReleaseCase{"SlowDragIsStop", {220, 240, 260}, "stop"},
        // A fast swipe that came back to rest: the last step decides.
        ReleaseCase{"FastThenStillIsStop", {300, 300}, "stop"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeControlTest, PositionsStartAtThePressAndMoveReportsDistanceFromIt) {
    Step([](Input& in) { in.PointerDown(1, {120, 40}); });
    EXPECT_EQ(swipe->PoiterPosition(), (Vec2{120, 40}));
    EXPECT_EQ(swipe->LastPosition(), (Vec2{120, 40}));
    EXPECT_EQ(swipe->StartPosition(), (Vec2{120, 40}));
    Step([](Input& in) { in.PointerMove(1, {150, 44}); });
    Step([](Input& in) { in.PointerMove(1, {90, 44}); });
    // Both values count from the press at 120: 150 - 120 = 30 and 90 - 120 = -30. Measured from
    // the previous move, the second would be -60.
    EXPECT_EQ(moves, (std::vector<float>{30, -30}));
    EXPECT_EQ(swipe->LastPosition(), (Vec2{150, 44}));
    EXPECT_EQ(swipe->PoiterPosition(), (Vec2{90, 44}));
}

TEST_F(SwipeControlTest, ClickReportsThePressPosition) {
    Gesture(1, {120, 40}, {122});
    ASSERT_EQ(clicks.size(), 1u);
    // The release was at x = 122, so this tells the press position from the release position.
    EXPECT_EQ(clicks[0], (Vec2{120, 40}));
}

TEST_F(SwipeControlTest, OnlyTheHeldPointerCounts) {
    Step([](Input& in) { in.PointerDown(1, {100, 40}); });
    // Its step of 100 would be a right swipe if the second finger counted.
    Gesture(2, {300, 40}, {400});  // a second finger: ignored from press to release
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(moves.empty());
    Step([](Input& in) { in.PointerUp(1, {100, 40}); });
    EXPECT_EQ(events, (std::vector<std::string>{"start", "click"}));
}

TEST_F(SwipeControlTest, DisabledOrOutsideTheAreaTakesNoPress) {
    swipe->isEnabled = false;
    Gesture(1, {100, 40}, {200});
    EXPECT_TRUE(events.empty());
    swipe->isEnabled = true;
    swipe->area = {0, 0, 540, 300};
    // y = 400 is above the area's top edge at 300; the same drag at y = 200 is taken.
    Gesture(1, {100, 400}, {200});
    EXPECT_TRUE(events.empty());
    Gesture(1, {100, 200}, {200});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "right"}));
}

TEST_F(SwipeControlTest, SwipeLogsItsStep) {
    // A capture of its own, so just the lines of these two gestures are searched.
    ScopedLogCapture log;
    Gesture(1, {100, 40}, {180});
    Gesture(1, {300, 40}, {200});
    EXPECT_TRUE(log.Contains("onSwipeRight: delta=(80.00, 0.00)"));
    EXPECT_TRUE(log.Contains("onSwipeLeft: delta=(-100.00, 0.00)"));
}

TEST_F(SwipeControlTest, PointerLostWhileInactiveIsLetGo) {
    Step([](Input& in) { in.PointerDown(1, {100, 40}); });
    swipe->GetGameObject().SetActive(false);
    // The release arrives while the object is inactive. The second "start" below shows that finger
    // 1 no longer blocks a new press, and that it was dropped without a click or stop.
    Step([](Input& in) { in.PointerUp(1, {100, 40}); });
    swipe->GetGameObject().SetActive(true);
    Gesture(2, {200, 40}, {});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "click"}));
}

}  // namespace
}  // namespace mivo
