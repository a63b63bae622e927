// The touch areas: which half owns a pointer, the events it raises, the disabled
// areas of the tutorial, keys and sticks as one more pointer, and the tap or swipe
// on a cat before play.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cats/steer/steer_fixture.h"
#include "core/game_system.h"
#include "core/setting_manager.h"

namespace mivo {
namespace {

using Events = std::vector<std::string>;
using SwipeType = CatSwipeControl::SwipeType;

// Checks how presses on the two screen halves turn into down, move, up, tap and swipe events, and
// what the controls and cats report afterwards. Each test brings the game to a state through the
// fixture, feeds input frame by frame, then compares the recorder's event list or the control's
// own state. Keys and sticks run through the same recorder as fingers, so their events read alike.
// The enabled flag is static and shared by both halves, so one assignment switches the pair. The
// tap tests first place a rectangle over each cat, which needs a cat assigned, a state change and
// a short wait.
class CatSwipeControlTest : public SteerFixture {
protected:
    SwipeRecorder rec;
};

// --- Pointers and halves ---------------------------------------------------------------

TEST_F(CatSwipeControlTest, PointerBelongsToTheHalfItWentDownOnForItsWholeLife) {
    // A fatal assertion inside a helper only returns from that helper. This wrapper makes the test
    // stop too, instead of going on with a game that never reached the wanted state.
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(1, kLeftFinger);
    Move(1, {400, 200});  // across the middle: still the left half's pointer
    Up(1, {400, 200});
    Down(Input::kMousePointerId, kRightFinger);
    Move(Input::kMousePointerId, {100, 210});
    Up(Input::kMousePointerId, {100, 210});
    EXPECT_EQ(rec.events, (Events{"L down", "L move", "L up", "R down", "R move", "R up"}));
}

// The screen is 540 pixels wide here, so the middle lies at x = 270. The left half ends just
// before it: 269.9 is left, 270.0 is already right.
TEST_F(CatSwipeControlTest, MiddleColumnBelongsToTheRightHalf) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(1, {269.9f, 100});
    Down(2, {270.0f, 100});
    EXPECT_EQ(rec.events, (Events{"L down", "R down"}));
}

// A drag in pixels is multiplied by 1080 / screen width, so the same share of the screen steers
// equally on each device. On a 540 pixel screen 30 pixels become 60 units, on a 720 pixel screen
// 45.
TEST_F(CatSwipeControlTest, MoveDeltaIsInCanvasUnitsOfTheReferenceWidth) {
    struct Row {
        int width;
        int height;
        float scale;
    };
    for (const Row row : {Row{1080, 1920, 1.0f}, Row{540, 960, 2.0f}, Row{720, 1280, 1.5f}}) {
        SCOPED_TRACE(row.width);
        engine.GetInput().SetScreenSize({row.width, row.height});
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        // The recorder lives through all rows, so events of the previous row and of the way to
        // ActionPhase must go before the moves are counted.
        rec.Clear();
        const Vec2 start{row.width * 0.25f, 100};
        Down(1, start);
        Move(1, start + Vec2{30, -12});
        // Each delta is measured from the previous position, not from the press: from +30 to +20
        // is -10 pixels, with no change in y.
        Move(1, start + Vec2{20, -12});
        // The release lies 20 pixels away from the last move, yet adds no move of its own; the
        // count of two below depends on that.
        Up(1, start);
        ASSERT_EQ(rec.leftMoves.size(), 2u);
        EXPECT_FLOAT_EQ(rec.leftMoves[0].x, 30 * row.scale);
        EXPECT_FLOAT_EQ(rec.leftMoves[0].y, -12 * row.scale);
        EXPECT_FLOAT_EQ(rec.leftMoves[1].x, -10 * row.scale);
    }
}

// The registered id is the first pointer down on the half. When it lifts, the id falls back to
// UnPressedID although pointer 5 is still down; the second finger does not inherit the place.
TEST_F(CatSwipeControlTest, FirstPointerIsRegisteredUntilItsRelease) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    EXPECT_EQ(leftControl->RegisteredPointerID(), CatSwipeControl::UnPressedID);
    Down(4, kLeftFinger);
    Down(5, kLeftFinger + Vec2{20, 0});
    EXPECT_EQ(leftControl->RegisteredPointerID(), 4);
    EXPECT_EQ(rightControl->RegisteredPointerID(), CatSwipeControl::UnPressedID);
    Up(4, kLeftFinger);
    EXPECT_EQ(leftControl->RegisteredPointerID(), CatSwipeControl::UnPressedID);
    // Every pointer of a half raises that half's events, registered or not.
    EXPECT_EQ(rec.events, (Events{"L down", "L down", "L up"}));
}

// The pressed state follows the half's pointers, not the registered id: after the first finger
// lifts, the second alone keeps the half pressed.
TEST_F(CatSwipeControlTest, HalfIsPressedWhileAnyOfItsPointersIsDown) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(1, kLeftFinger);
    Down(2, kLeftFinger + Vec2{30, 0});
    EXPECT_TRUE(leftControl->IsPressed());
    EXPECT_FALSE(rightControl->IsPressed());
    Up(1, kLeftFinger);
    EXPECT_TRUE(leftControl->IsPressed());
    Up(2, kLeftFinger);
    EXPECT_FALSE(leftControl->IsPressed());
}

TEST_F(CatSwipeControlTest, PressAndReleaseInOneFrameRaiseBoth) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    // Both calls happen inside one step, before its frame runs, so the control meets a pointer
    // that has already gone up. It must still report the press, and in the right order.
    Step([](Input& in) {
        in.PointerDown(1, kLeftFinger);
        in.PointerUp(1, kLeftFinger);
    });
    EXPECT_EQ(rec.events, (Events{"L down", "L up"}));
    EXPECT_FALSE(leftControl->IsPressed());
}

// --- Disabled areas (a tutorial hint) -------------------------------------------------

TEST_F(CatSwipeControlTest, FingerLiftedWhileDisabledLeavesNothingPressed) {
    // Playing is needed here rather than ActionPhase, because the test also looks at the cat's own
    // pointer, which has to become valid on the press and invalid on the release.
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Down(1, kLeftFinger);
    ASSERT_TRUE(leftControl->IsPressed());
    ASSERT_TRUE(leftCat->IsPointerValid());
    // Switched off between press and release, so the control has to tell a pointer it already owns
    // from a new one. If the release were dropped as well, half and cat would stay pressed with no
    // finger on the screen.
    CatSwipeControl::isEnabled = false;
    Move(1, kLeftFinger + Vec2{40, 0});
    Up(1, kLeftFinger + Vec2{40, 0});
    EXPECT_EQ(rec.events, (Events{"L down", "L up"})) << "no move while disabled, but the release is heard";
    EXPECT_FALSE(leftControl->IsPressed());
    EXPECT_EQ(leftControl->RegisteredPointerID(), CatSwipeControl::UnPressedID);
    EXPECT_FALSE(leftCat->IsPointerValid());
}

// A press made while disabled is ignored for the pointer's whole life. Enabling the areas again
// does not adopt it, so neither its later move nor its release raises an event.
TEST_F(CatSwipeControlTest, FingerPressedWhileDisabledNeverReachesTheCats) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    CatSwipeControl::isEnabled = false;
    Down(1, kLeftFinger);
    EXPECT_FALSE(leftControl->IsPressed());
    EXPECT_EQ(leftControl->RegisteredPointerID(), CatSwipeControl::UnPressedID);
    CatSwipeControl::isEnabled = true;  // the hint closes while the finger stays down
    Move(1, kLeftFinger + Vec2{40, 0});
    Up(1, kLeftFinger + Vec2{40, 0});
    EXPECT_TRUE(rec.events.empty());
    // A fresh press after the hint works as usual.
    Down(2, kLeftFinger);
    EXPECT_TRUE(leftControl->IsPressed());
    EXPECT_EQ(rec.events, (Events{"L down"}));
}

TEST_F(CatSwipeControlTest, DeactivatedAreaReleasesItsPointers) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(1, kLeftFinger);
    // Deactivating raises the release at once; the list is compared before another frame runs.
    leftControl->GetGameObject().SetActive(false);
    EXPECT_EQ(rec.events, (Events{"L down", "L up"}));
    // The area was told of the release already. After it returns, the real lift must neither leave
    // the half pressed nor raise a second "L up".
    Up(1, kLeftFinger);  // lifted while the area was away
    leftControl->GetGameObject().SetActive(true);
    Step();
    EXPECT_FALSE(leftControl->IsPressed());
    EXPECT_EQ(rec.events, (Events{"L down", "L up"}));
}

// --- Keys and sticks --------------------------------------------------------------------

struct HeldCase {
    const char* name;
    Key key;
    bool leftHalf;
    // Sign of the expected drag along x: -1 to the left, 1 to the right.
    float direction;
};

class CatSwipeControlKeyTest : public SteerFixture, public ::testing::WithParamInterface<HeldCase> {
protected:
    SwipeRecorder rec;
};

// A held key presses its half once, then drags by keyDragSpeed times the frame time in each frame,
// with no vertical part. The other half stays silent throughout.
TEST_P(CatSwipeControlKeyTest, HeldKeyIsAPressThatDragsSteadily) {
    const HeldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    CatSwipeControl& mine = c.leftHalf ? *leftControl : *rightControl;
    CatSwipeControl& other = c.leftHalf ? *rightControl : *leftControl;
    Step([&](Input& in) { in.KeyDown(c.key); });
    EXPECT_TRUE(mine.IsPressed());
    EXPECT_FALSE(other.IsPressed());
    // Together with the frame of the press this makes ten frames held. The frame of the release
    // adds no drag, so ten moves are expected.
    Steps(9);
    Step([&](Input& in) { in.KeyUp(c.key); });
    EXPECT_FALSE(mine.IsPressed());

    const std::string side = c.leftHalf ? "L" : "R";
    const std::vector<Vec2>& moves = c.leftHalf ? rec.leftMoves : rec.rightMoves;
    ASSERT_EQ(moves.size(), 10u) << "one drag per frame held";
    for (Vec2 d : moves) {
        EXPECT_NEAR(d.x, c.direction * CatSwipeControl::keyDragSpeed * static_cast<float>(kFrame), 1e-3f);
        EXPECT_EQ(d.y, 0.0f);
    }
    EXPECT_EQ(rec.events.front(), side + " down");
    EXPECT_EQ(rec.events.back(), side + " up");
    EXPECT_TRUE((c.leftHalf ? rec.rightMoves : rec.leftMoves).empty());
}

// A and D steer the left half, the arrow keys the right one. The case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CatSwipeControlKeyTest,
                         ::testing::Values(HeldCase{"A", Key::A, true, -1.0f}, HeldCase{"D", Key::D, true, 1.0f},
                                           HeldCase{"LeftArrow", Key::Left, false, -1.0f},
                                           HeldCase{"RightArrow", Key::Right, false, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opposite keys cancel each other out: while both are held there is no move event, not even one of
// zero length. The second key raises no second down, and the up waits for the last key.
TEST_F(CatSwipeControlTest, BothKeysOfAHalfArePressedButDoNotDrag) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Step([](Input& in) { in.KeyDown(Key::A); });
    Step([](Input& in) { in.KeyDown(Key::D); });
    Steps(3);
    Step([](Input& in) { in.KeyUp(Key::A); });
    EXPECT_TRUE(leftControl->IsPressed()) << "D is still held";
    Step([](Input& in) { in.KeyUp(Key::D); });
    EXPECT_FALSE(leftControl->IsPressed());
    // A alone for one frame, both for four, D alone for one.
    EXPECT_EQ(rec.events, (Events{"L down", "L move", "L move", "L up"}));
    ASSERT_EQ(rec.leftMoves.size(), 2u);
    EXPECT_LT(rec.leftMoves[0].x, 0.0f);
    EXPECT_GT(rec.leftMoves[1].x, 0.0f);
}

// The crossing time depends on the touch sensitivity, as it does for a finger: twice the
// sensitivity, 7.0 instead of 3.5, halves the time from 0.4 to 0.2 seconds.
TEST_F(CatSwipeControlTest, HeldKeyCrossesTheCatsRangeInAboutFourTenthsOfASecond) {
    struct Row {
        float sensitivity;
        double seconds;  // from one limit to the other
    };
    for (const Row row : {Row{3.5f, 0.4}, Row{7.0f, 0.2}}) {
        SCOPED_TRACE(row.sensitivity);
        // Set before Playing is reached, so that the cat starts the row with this sensitivity.
        SettingManager::SetFloat(SettingName::TouchSensitivity, row.sensitivity);
        ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
        // To the left limit first.
        Step([](Input& in) { in.KeyDown(Key::A); });
        Steps(60);
        Step([](Input& in) { in.KeyUp(Key::A); });
        ASSERT_FLOAT_EQ(leftCat->TargetX(), leftCat->LeftLimit());

        Step([](Input& in) { in.KeyDown(Key::D); });
        // Starts at 1 because the step that pressed the key has already dragged for one frame. The
        // bound of 200 ends the loop if the cat never arrives, and the time check then fails
        // instead of the test hanging.
        int frames = 1;
        while (leftCat->TargetX() < leftCat->RightLimit() && frames < 200) {
            Step();
            ++frames;
        }
        Step([](Input& in) { in.KeyUp(Key::D); });
        EXPECT_NEAR(frames * kFrame, row.seconds, 0.04);
    }
}

// Past the dead zone the stick's speed grows from zero instead of jumping: the share is (value -
// dz) / (1 - dz). Halfway between dz and 1 that gives 0.5, at full tilt 1. A value exactly on the
// dead zone is no press, and the vertical axis does not press either.
TEST_F(CatSwipeControlTest, StickBeyondDeadZoneDragsItsOwnCat) {
    struct Row {
        GamepadAxis axis;
        float value;
        bool leftHalf;
        float speedShare;  // of keyDragSpeed, signed; 0: no press at all
    };
    const float dz = CatSwipeControl::stickDeadZone;
    for (const Row row : {Row{GamepadAxis::LeftX, 0.2f, true, 0.0f}, Row{GamepadAxis::LeftX, -dz, true, 0.0f},
                          Row{GamepadAxis::LeftX, 1.0f, true, 1.0f},
                          Row{GamepadAxis::LeftX, dz + (1 - dz) / 2, true, 0.5f},
                          Row{GamepadAxis::RightX, -1.0f, false, -1.0f},
                          Row{GamepadAxis::LeftY, 1.0f, true, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(row.axis) << " " << row.value);
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        rec.Clear();
        Step([&](Input& in) { in.SetAxis(row.axis, row.value); });
        Steps(4);
        CatSwipeControl& mine = row.leftHalf ? *leftControl : *rightControl;
        EXPECT_EQ(mine.IsPressed(), row.speedShare != 0);
        EXPECT_FALSE((row.leftHalf ? *rightControl : *leftControl).IsPressed());
        // Centring the stick is its release. It also leaves the axis neutral for the next row,
        // which uses the same engine.
        Step([&](Input& in) { in.SetAxis(row.axis, 0); });
        EXPECT_FALSE(mine.IsPressed());

        const std::vector<Vec2>& moves = row.leftHalf ? rec.leftMoves : rec.rightMoves;
        if (row.speedShare == 0) {
            EXPECT_TRUE(rec.events.empty());
            continue;
        }
        // One frame when the axis is set plus four more; the centring frame adds no drag.
        ASSERT_EQ(moves.size(), 5u);
        EXPECT_NEAR(SteerFixture::kFrame * 5 * CatSwipeControl::keyDragSpeed * row.speedShare,
                    SwipeRecorder::SumX(moves), 1e-2);
        const std::string side = row.leftHalf ? "L" : "R";
        EXPECT_EQ(rec.events.front(), side + " down");
        EXPECT_EQ(rec.events.back(), side + " up");
    }
}

// Keys follow the same rule as fingers. One pressed while disabled stays ignored until it is
// released and pressed anew; one pressed before the areas were disabled stops dragging but still
// reports its release.
TEST_F(CatSwipeControlTest, KeyHeldWhileDisabledStaysSilentUntilPressedAgain) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    CatSwipeControl::isEnabled = false;
    Step([](Input& in) { in.KeyDown(Key::D); });
    CatSwipeControl::isEnabled = true;
    Steps(3);
    EXPECT_FALSE(leftControl->IsPressed());
    Step([](Input& in) { in.KeyUp(Key::D); });
    EXPECT_TRUE(rec.events.empty());

    Step([](Input& in) { in.KeyDown(Key::D); });
    CatSwipeControl::isEnabled = false;
    Steps(2);
    Step([](Input& in) { in.KeyUp(Key::D); });
    EXPECT_EQ(rec.events, (Events{"L down", "L move", "L up"})) << "the release while disabled is heard";
}

// --- Tap and swipe on the cat -------------------------------------------------------

class CatSwipeControlTapTest : public CatSwipeControlTest {
protected:
    // Resume (a waiting phase that keeps the cats at home), with the rectangles
    // placed over the cats.
    void SetUpRectangle() {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        // The cats are assigned before the state change, since the change starts the placing of
        // the rectangles.
        CatSwipeControlTestPeer::SetCat(*leftControl, leftCat->GetTransform());
        CatSwipeControlTestPeer::SetCat(*rightControl, rightCat->GetTransform());
        ASSERT_TRUE(Enter(GameState::Paused, GameState::Resume));
        Steps(8);  // placed 0.1 s after the state change
        ASSERT_TRUE(CatSwipeControlTestPeer::RectPlaced(*leftControl));
        rect = CatSwipeControlTestPeer::CatRect(*leftControl);
        // Drops what was recorded on the way here, so the tests can compare whole event lists.
        rec.Clear();
    }
    // Press at `from`, drag by `steps` (screen pixels), release.
    void Gesture(Vec2 from, const std::vector<Vec2>& steps) {
        Down(1, from);
        Vec2 at = from;
        // Each step is added to the last point: {33, 0}, {-33, 0}, {33, 0} visits +33, 0 and +33,
        // a path of 99 pixels that ends 33 from its start.
        for (Vec2 d : steps) {
            at += d;
            Move(1, at);
        }
        Up(1, at);
    }
    // The left cat's rectangle in screen pixels, as it was when SetUpRectangle finished. It is not
    // updated by later state changes.
    Rect rect;
};

// Each rectangle has the height of its cat's centre but is shifted 25 pixels outwards, to the left
// for the left cat and to the right for the right one.
TEST_F(CatSwipeControlTapTest, RectangleSitsOverTheCatBesideItsOwnHalf) {
    ASSERT_NO_FATAL_FAILURE(SetUpRectangle());
    const Vec2 leftCatOnScreen = camera->WorldToScreen(leftCat->GetTransform().Position());
    const Vec2 rightCatOnScreen = camera->WorldToScreen(rightCat->GetTransform().Position());
    const Rect right = CatSwipeControlTestPeer::CatRect(*rightControl);
    EXPECT_NEAR(rect.Center().x, leftCatOnScreen.x - 25, 1e-3f);
    EXPECT_NEAR(rect.Center().y, leftCatOnScreen.y, 1e-3f);
    EXPECT_NEAR(right.Center().x, rightCatOnScreen.x + 25, 1e-3f);
    // Canvas units over the 2-canvas-units-per-pixel screen.
    EXPECT_FLOAT_EQ(rect.width, CatSwipeControlTestPeer::RectCanvasSize(*leftControl).x / 2);
    EXPECT_TRUE(CatSwipeControlTestPeer::RectShown(*leftControl));
}

TEST_F(CatSwipeControlTapTest, PlacingTheRectangleLogsItsAnchors) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    CatSwipeControlTestPeer::SetCat(*leftControl, leftCat->GetTransform());
    ScopedLogCapture log;
    ASSERT_TRUE(Enter(GameState::ActionPhase, GameState::Paused));
    Steps(5);
    EXPECT_FALSE(log.Contains("LeftTouch Finish setting position")) << "too early: 0.1 s after the change";
    Steps(3);
    const Rect r = CatSwipeControlTestPeer::CatRect(*leftControl);
    char expected[160];
    // The anchors are the rectangle's edges as shares of the 540 by 960 screen, with y growing
    // upwards, so the maximum pairs right with top. All three lines form a single log message.
    std::snprintf(expected, sizeof expected, "LeftTouch Finish setting position\nanchor max (%.2f, %.2f)\nanchor min (%.2f, %.2f)",
                  r.Right() / 540.0, r.Top() / 960.0, r.Left() / 540.0, r.Bottom() / 960.0);
    EXPECT_TRUE(HasLine(log, expected)) << expected;
}

struct GestureCase {
    const char* name;
    bool startInside;
    std::vector<Vec2> steps;  // screen pixels
    const char* expected;     // "tap", "swipe" or "" (nothing)
};

class CatSwipeControlGestureTest : public CatSwipeControlTapTest,
                                   public ::testing::WithParamInterface<GestureCase> {};

// The distance is the length of the whole path, not how far the finger ends from its start: {30,
// 40} and back is 50 + 50 = 100, though it ends where it began. Starting on the cat, 100 is enough
// for a swipe and less is a tap. Starting beside it, the path must pass over the cat and exceed
// 100; otherwise nothing is reported, not even a tap.
TEST_P(CatSwipeControlGestureTest, PressOnOrOverTheCatReportsTapOrSwipe) {
    const GestureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetUpRectangle());
    // Inside: the rectangle's centre. Outside: left of it, on the same height, so a
    // drag to the right passes over it.
    const Vec2 from = c.startInside ? rect.Center() : Vec2{rect.Left() - 40, rect.Center().y};
    // The outside start lies 40 pixels left of the rectangle and must still be on the screen for
    // the press to count.
    ASSERT_GT(from.x, 0.0f);
    Gesture(from, c.steps);
    const std::string want = c.expected;
    // Taps and swipes are counted apart, so a gesture that reported both would fail.
    EXPECT_EQ(rec.taps.size(), want == "tap" ? 1u : 0u);
    EXPECT_EQ(rec.swipes.size(), want == "swipe" ? 1u : 0u);
    for (SwipeType side : rec.taps) EXPECT_EQ(side, SwipeType::LEFT);
    for (SwipeType side : rec.swipes) EXPECT_EQ(side, SwipeType::LEFT);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CatSwipeControlGestureTest,
    ::testing::Values(GestureCase{"TapWithoutMove", true, {}, "tap"},
                      GestureCase{"Drag99IsTap", true, {{33, 0}, {-33, 0}, {33, 0}}, "tap"},
                      GestureCase{"Drag100IsSwipe", true, {{30, 40}, {-30, -40}}, "swipe"},
                      GestureCase{"OverTheCatAbove100IsSwipe", false, {{50, 0}, {51, 0}}, "swipe"},
                      GestureCase{"OverTheCatExactly100IsNothing", false, {{50, 0}, {50, 0}}, ""},
                      GestureCase{"NeverOverTheCatIsNothing", false, {{0, -100}, {0, -100}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The logged sum is in screen pixels, not canvas units: a 20 pixel drag reads 20.00 here, while a
// move event on the same screen would carry 40. Vertical movement counts as much as horizontal.
TEST_F(CatSwipeControlTapTest, TapReportsItsLineAtTheInteractionLevel) {
    ASSERT_NO_FATAL_FAILURE(SetUpRectangle());
    ScopedLogCapture log;
    Gesture(rect.Center(), {{0, 20}});
    EXPECT_TRUE(HasLine(log, "Tap event. sum 20.00, required 100 to Vuot event"));
    Gesture(rect.Center(), {{0, 150}});
    EXPECT_TRUE(HasLine(log, "Vuot event, Touch vao nhan vat. Sum 150.00, required 100 to Vuot event"));
}

TEST_F(CatSwipeControlTapTest, NoTapWhilePlaying) {
    ASSERT_NO_FATAL_FAILURE(SetUpRectangle());
    ASSERT_TRUE(Enter(GameState::Resume, GameState::Playing));
    Steps(8);
    EXPECT_FALSE(CatSwipeControlTestPeer::CheckInteraction(*leftControl));
    EXPECT_FALSE(CatSwipeControlTestPeer::RectShown(*leftControl));
    // The press lands where the rectangle was during Resume. In Playing it is only steering input,
    // so the down and up remain and the tap is gone.
    Gesture(rect.Center(), {});
    EXPECT_TRUE(rec.taps.empty());
    EXPECT_EQ(rec.events, (Events{"L down", "L up"}));
}

// The flag holds back the down, move and up events but not the tap check, so the list contains the
// tap alone.
TEST_F(CatSwipeControlTapTest, TapIsStillDetectedWhileDisabled) {
    ASSERT_NO_FATAL_FAILURE(SetUpRectangle());
    CatSwipeControl::isEnabled = false;
    Gesture(rect.Center(), {{10, 0}});
    EXPECT_EQ(rec.events, (Events{"L tap"})) << "no pointer event reaches the cats";
}

}  // namespace
}  // namespace mivo
