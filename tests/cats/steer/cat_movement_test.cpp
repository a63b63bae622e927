// Steering one cat from the drag of its half: limits, sensitivity, smoothing,
// facing, the targets of each state and the movement read by the eating side.

#include <gtest/gtest.h>

#include <cmath>

#include "cats/steer/steer_fixture.h"
#include "core/game_system.h"
#include "core/setting_manager.h"

namespace mivo {
namespace {

// Sends finger drags in screen pixels to one half and checks the target x they give that half's
// cat, then how the cat follows the target frame by frame. A drag becomes canvas units, is
// multiplied by the sensitivity and convertFactor, and the resulting target is clamped to the
// cat's limits. Game states switch this steering on or off and may set targets of their own, which
// the cats walk to in the same smoothed way. Settings and screen size are put in place before the
// scene is reached, and tests then let frames pass and compare world positions within this
// tolerance.
constexpr float kEps = 1e-4f;

// Adds nothing to the fixture; it gives the plain tests a suite name apart from the parameterised
// ones, which need a parameter interface as well.
class CatMovementTest : public SteerFixture {};

// --- Limits -------------------------------------------------------------------------

struct LimitsCase {
    const char* name;
    float ratioScale;
    // Distance kept from both ends of a cat's half, so a larger value narrows the room from both
    // sides.
    float laneOffset;
    float leftMin, leftMax, rightMin, rightMax;
};

class CatMovementLimitsTest : public SteerFixture, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(CatMovementLimitsTest, LimitsKeepEachCatInItsHalf) {
    const LimitsCase& c = GetParam();
    // Both inputs are set before LoadMain, so the cats find them when the scene comes up.
    GameSystem::ratioScale = c.ratioScale;
    SettingManager::SetFloat(SettingName::LaneOffset, c.laneOffset);
    LoadMain();
    EXPECT_NEAR(leftCat->LeftLimit(), c.leftMin, kEps);
    EXPECT_NEAR(leftCat->RightLimit(), c.leftMax, kEps);
    EXPECT_NEAR(rightCat->LeftLimit(), c.rightMin, kEps);
    EXPECT_NEAR(rightCat->RightLimit(), c.rightMax, kEps);
}

// The wider screen shifts both limits of a cat by the same 0.2: -3.325 - 0.2 = -3.525 and -1.675 -
// 0.2 = -1.875. The smaller lane offset widens the range instead: -5 + 1 + 0.125 = -3.875 up to 0
// - 1 - 0.125 = -1.125.
INSTANTIATE_TEST_SUITE_P(
    Screens, CatMovementLimitsTest,
    ::testing::Values(
        // -5 + 1.55 + 0.125, 0 - 1.55 - 0.125 | 0 + 1.55 + 0.125, 5 - 1.55 - 0.125
        LimitsCase{"NineBySixteen", 1.0f, 1.55f, -3.325f, -1.675f, 1.675f, 3.325f},
        // wider screen: the left cat's limits move left by 0.2, the right cat's right
        LimitsCase{"Wider", 1.2f, 1.55f, -3.525f, -1.875f, 1.875f, 3.525f},
        LimitsCase{"NarrowLaneOffset", 1.0f, 1.0f, -3.875f, -1.125f, 1.125f, 3.875f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Screen shapes ----------------------------------------------------------------

struct ShapeCase {
    const char* name;
    ScreenSize screen;
    // Screen pixels per canvas unit of the 1080 x 1920 reference on this screen.
    float pixelsPerUnit;
};

class CatMovementShapeTest : public SteerFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(CatMovementShapeTest, TheSameFingerTravelInCanvasUnitsMovesTheCatTheSameDistance) {
    const ShapeCase& c = GetParam();
    engine.GetInput().SetScreenSize(c.screen);
    // Needed for the full travel: the right limit becomes 0 - 0.2 - 0.125 = -0.325, and the target
    // goes from -2.5 to -2.5 + 2.17 = -0.33, just inside it. A larger offset would clamp the drag
    // and hide the scale.
    SettingManager::SetFloat(SettingName::LaneOffset, 0.2f);
    SettingManager::SetFloat(SettingName::TouchSensitivity, 3.5f);
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    const float before = leftCat->TargetX();

    // 100 canvas units of finger travel: 100 x 0.0062 x 3.5 world units on every shape.
    const Vec2 finger{c.screen.width * 0.25f, c.screen.height * 0.2f};
    Down(1, finger);
    // The pixel distance differs by screen while the expected move does not: 100 canvas units are
    // 50 pixels on the 540 wide screen and 100 pixels on the 1080 wide one.
    Move(1, {finger.x + 100.0f * c.pixelsPerUnit, finger.y});
    EXPECT_NEAR(leftCat->TargetX() - before, 2.17f, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CatMovementShapeTest,
    ::testing::Values(ShapeCase{"NineBySixteen", {540, 960}, 0.5f},
                      // Taller than the reference: the width decides (1080 / 1080),
                      // as the camera keeps the field's width.
                      ShapeCase{"NineByNineteenAndAHalf", {1080, 2340}, 1.0f},
                      // Wider than the reference: the height decides (1920 / 1920).
                      ShapeCase{"ThreeByFour", {1440, 1920}, 1.0f},
                      ShapeCase{"SmallTablet", {768, 1024}, 0.5333333f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Drag -------------------------------------------------------------------------

struct DragCase {
    const char* name;
    float sensitivity;
    float dragCanvas;
    float targetMove;
};

class CatMovementDragTest : public SteerFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CatMovementDragTest, DragMovesTargetBySensitivityTimesConvertFactor) {
    const DragCase& c = GetParam();
    // A narrow lane offset leaves room for the whole drag inside the limits.
    SettingManager::SetFloat(SettingName::LaneOffset, 0.2f);
    SettingManager::SetFloat(SettingName::TouchSensitivity, c.sensitivity);
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    const float before = leftCat->TargetX();
    // Makes sure the drag starts from the home target, because the room up to the limit was
    // reckoned from there.
    ASSERT_NEAR(before, -kHomeX, kEps);

    // Through the touch area: half the canvas distance in pixels of the 540 screen.
    const float pixels = c.dragCanvas / 2.0f;
    Down(1, kLeftFinger);
    Move(1, {kLeftFinger.x + pixels, kLeftFinger.y});
    EXPECT_NEAR(leftCat->TargetX() - before, c.targetMove, kEps);
    EXPECT_NEAR(rightCat->TargetX(), kHomeX, kEps) << "the other cat must not move";
}

// Each expected move is canvas distance x sensitivity x 0.0062: 100 x 3.5 gives 2.17, 50 x 7 gives
// the same 2.17, and 10 x 1 gives 0.062. The negative drag checks that the sign is kept.
INSTANTIATE_TEST_SUITE_P(Drags, CatMovementDragTest,
                         ::testing::Values(DragCase{"DefaultHundredRight", 3.5f, 100.0f, 2.17f},
                                           DragCase{"DefaultFiftyLeft", 3.5f, -50.0f, -1.085f},
                                           DragCase{"DoubleSensitivity", 7.0f, 50.0f, 2.17f},
                                           DragCase{"LowSensitivity", 1.0f, 10.0f, 0.062f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatMovementTest, DragPastLimitAccumulatesNothingAndDragBackMovesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    Down(1, kLeftFinger);
    Move(1, {kLeftFinger.x + 200, kLeftFinger.y});  // 400 canvas units: 8.7 world units right
    EXPECT_FLOAT_EQ(leftCat->TargetX(), leftCat->RightLimit());
    // 5 pixels back are 10 canvas units, or 0.217 world units. If the travel beyond the limit had
    // been stored up, the target would still sit on the limit after this move.
    Move(1, {kLeftFinger.x + 195, kLeftFinger.y});  // 10 canvas units back
    EXPECT_NEAR(leftCat->TargetX(), leftCat->RightLimit() - 10 * 3.5f * CatMovement::convertFactor, kEps);
}

TEST_F(CatMovementTest, OnlyPlayingSteers) {
    struct Row {
        GameState from;
        GameState to;
    };
    for (const Row row : {Row{GameState::Home, GameState::ActionPhase}, Row{GameState::Missed, GameState::Continue},
                          Row{GameState::Paused, GameState::Resume}, Row{GameState::ShowRevive, GameState::Revive},
                          Row{GameState::Failed, GameState::Restart}, Row{GameState::Playing, GameState::Paused}}) {
        // Adds the number of the entered state to a failure, since all rows share the same checks.
        SCOPED_TRACE(static_cast<int>(row.to));
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        ASSERT_TRUE(Enter(row.from, row.to));
        // Lets the cat finish walking to the target the state gave it, so that a later change
        // could only come from the drag.
        Settle();
        const float target = leftCat->TargetX();
        Down(1, kLeftFinger);
        Move(1, {kLeftFinger.x + 20, kLeftFinger.y});
        // Lifts the finger before the next row begins, so no press is carried over into it.
        Up(1, {kLeftFinger.x + 20, kLeftFinger.y});
        EXPECT_FLOAT_EQ(leftCat->TargetX(), target);
        EXPECT_FALSE(leftCat->IsCheckingMovement());
    }
}

TEST_F(CatMovementTest, DragWithoutPressIsIgnoredAndSecondFingerKeepsSteering) {
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    // Calls the cat directly, without a touch area in between, so the cat's own check for a
    // pressed finger is what is tested.
    leftCat->OnPointerMove(50);
    EXPECT_FLOAT_EQ(leftCat->TargetX(), -kHomeX) << "no finger is down on the left half";

    Down(1, kLeftFinger);
    Down(2, {kLeftFinger.x + 40, kLeftFinger.y});
    Up(1, kLeftFinger);
    EXPECT_TRUE(leftCat->IsPointerValid()) << "the second finger is still down";
    Move(2, {kLeftFinger.x + 50, kLeftFinger.y});
    // The second finger moved from +40 to +50, which is 10 pixels or 20 canvas units. Measuring
    // from where the first finger went down would give 100 canvas units and a jump of the cat.
    EXPECT_NEAR(leftCat->TargetX(), -kHomeX + 20 * 3.5f * CatMovement::convertFactor, kEps);
    Up(2, {kLeftFinger.x + 50, kLeftFinger.y});
    EXPECT_FALSE(leftCat->IsPointerValid());
}

// --- Smoothing ------------------------------------------------------------------------

TEST_F(CatMovementTest, SmoothingTakesTimeScaleHalfOfTheGapEachFrame) {
    struct Row {
        float timeScale;
        float share;  // of the gap covered in one frame
    };
    // The share is half the time scale, capped at the whole gap: a scale of 4 would give 2 and
    // carry the cat past its target, so it counts as 1. A scale of 0 stops the cat.
    for (const Row row : {Row{1.0f, 0.5f}, Row{0.5f, 0.25f}, Row{0.0f, 0.0f}, Row{4.0f, 1.0f}}) {
        SCOPED_TRACE(row.timeScale);
        ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
        Down(1, kLeftFinger);
        Move(1, {kLeftFinger.x + 20, kLeftFinger.y});  // 40 canvas units: 0.868 right
        engine.GetTime().SetTimeScale(row.timeScale);
        // Measured after the drag, because the frame run by Move has already covered part of the
        // way. Only the gap left now is shared out below.
        const float gap = leftCat->TargetX() - CatX(*leftCat);
        const float x0 = CatX(*leftCat);
        Step();
        EXPECT_NEAR(CatX(*leftCat) - x0, row.share * gap, kEps);
        Step();
        // Each frame leaves (1 - share) of the gap, so two frames leave its square. With a share
        // of 0.5 the cat has covered 1 - 0.25 = 0.75 of the gap.
        EXPECT_NEAR(CatX(*leftCat) - x0, (1 - (1 - row.share) * (1 - row.share)) * gap, kEps);
        // The next row has to reach play again and let the cats settle, which needs time to run
        // normally.
        engine.GetTime().SetTimeScale(1);
        Up(1, kLeftFinger);
    }
}

// --- Facing -------------------------------------------------------------------------

TEST_F(CatMovementTest, CatTurnsOnlyAfterMovingTenthFromTurnPoint) {
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    const float perCanvas = 3.5f * CatMovement::convertFactor;
    Down(1, kLeftFinger);
    Move(1, {kLeftFinger.x + 10, kLeftFinger.y});  // 20 canvas: 0.434 right
    Settle();
    ASSERT_TRUE(leftCat->IsMovingPositive());
    ASSERT_FLOAT_EQ(leftCat->Facing(), 1.0f);
    const float turnPoint = CatX(*leftCat);

    // Back by 0.09 (below the 0.1 needed): the cat still faces right when it stops.
    const float smallPixels = 0.09f / perCanvas / 2.0f;
    Move(1, {kLeftFinger.x + 10 - smallPixels, kLeftFinger.y});
    Settle();
    EXPECT_NEAR(CatX(*leftCat), turnPoint - 0.09f, 1e-3f);
    EXPECT_FLOAT_EQ(leftCat->Facing(), 1.0f);
    EXPECT_GT(BodyScaleX(*leftCat), 0.0f);

    // Further left: it turns once it is 0.1 left of the turn point.
    Move(1, {kLeftFinger.x + 10 - 2 * smallPixels, kLeftFinger.y});
    bool turned = false;
    // The cat nears its target in shrinking steps, so the frame of the turn is searched for. The
    // bound of 40 ends the loop if the turn never comes.
    for (int i = 0; i < 40 && !turned; ++i) {
        const float xBefore = CatX(*leftCat);
        Step();
        if (leftCat->Facing() < 0) {
            turned = true;
            // Looks at the position before the frame that turned the cat: it must already have
            // been 0.1 away, so a turn made too early is caught even when that same frame carries
            // the cat past the mark.
            EXPECT_LE(xBefore, turnPoint - 0.1f + 1e-4f) << "turned before moving 0.1";
        }
    }
    EXPECT_TRUE(turned);
    // Mirrored, with the body's own size kept.
    EXPECT_FLOAT_EQ(BodyScaleX(*leftCat), -1.25f);
    EXPECT_FLOAT_EQ(leftCat->body->LocalScale().y, 1.25f);
}

// --- States -------------------------------------------------------------------------

struct StateCase {
    const char* name;
    GameState from;
    GameState to;
    bool checking;
    // NaN stands for "the target stays as it was", and then the right target is not compared with
    // a number either.
    float leftTarget;  // after the clamp into the limits
    float rightTarget;
    // When false the facing is not checked at all; it does not mean that the cats look outwards.
    bool looksInside;
};

class CatMovementStateTest : public SteerFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CatMovementStateTest, StateSetsTargetSteeringAndFacing) {
    const StateCase& c = GetParam();
    // Steer both cats outwards first, so that every target and turn shows.
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    Down(1, kLeftFinger);
    Down(2, kRightFinger);
    // Both moves go into a single frame, so the two cats are steered at the same time by different
    // fingers.
    Step([](Input& in) {
        in.PointerMove(1, {kLeftFinger.x - 10, kLeftFinger.y});
        in.PointerMove(2, {kRightFinger.x + 10, kRightFinger.y});
    });
    Up(1, kLeftFinger);
    Up(2, kRightFinger);
    Settle();
    ASSERT_FLOAT_EQ(leftCat->Facing(), -1.0f);
    ASSERT_FLOAT_EQ(rightCat->Facing(), 1.0f);
    const float leftBefore = leftCat->TargetX();
    const float rightBefore = rightCat->TargetX();
    // 10 pixels are 20 canvas units, or 0.434 world units, so the left target is now about -2.934.
    // That is far enough from both the 2.5 and the 3.0 targets for a state's change to show.
    ASSERT_LT(leftBefore, -kHomeX - 0.4f);

    // The starting state only says where the change comes from. The Settings row begins at Home
    // and still expects steering to be on, so Home's own effect must not run here.
    ASSERT_TRUE(Enter(c.from, c.to));
    Step();
    EXPECT_EQ(leftCat->IsCheckingMovement(), c.checking);
    EXPECT_EQ(rightCat->IsCheckingMovement(), c.checking);
    // NaN compares unequal even to itself, so an ordinary comparison with kUnchanged would never
    // match.
    if (std::isnan(c.leftTarget)) {
        EXPECT_FLOAT_EQ(leftCat->TargetX(), leftBefore);
        EXPECT_FLOAT_EQ(rightCat->TargetX(), rightBefore);
    } else {
        EXPECT_NEAR(leftCat->TargetX(), c.leftTarget, kEps);
        EXPECT_NEAR(rightCat->TargetX(), c.rightTarget, kEps);
        Settle();
        EXPECT_NEAR(CatX(*leftCat), c.leftTarget, 1e-3f) << "the cat walks to its target";
        EXPECT_NEAR(CatX(*rightCat), c.rightTarget, 1e-3f);
    }
    if (c.looksInside) {
        // Facing inwards means the left cat looks right, with a positive scale, and the right cat
        // is mirrored. The size of 1.25 has to survive the turn.
        EXPECT_FLOAT_EQ(BodyScaleX(*leftCat), 1.25f);
        EXPECT_FLOAT_EQ(BodyScaleX(*rightCat), -1.25f);
    }
}

const float kUnchanged = std::nanf("");

// Targets of 2.5 and 3.0 lie within the limits of 1.675 to 3.325 and come through the clamp
// unchanged. ShowRevive is the uneven one: the right cat's 3.2 fits, while the left cat's target
// is cut off at its limit.
INSTANTIATE_TEST_SUITE_P(
    States, CatMovementStateTest,
    ::testing::Values(StateCase{"Home", GameState::Loading, GameState::Home, false, -2.5f, 2.5f, true},
                      StateCase{"ActionPhase", GameState::Home, GameState::ActionPhase, false, -2.5f, 2.5f, true},
                      StateCase{"Missed", GameState::Playing, GameState::Missed, false, -2.5f, 2.5f, true},
                      StateCase{"Continue", GameState::Missed, GameState::Continue, false, -2.5f, 2.5f, true},
                      StateCase{"Resume", GameState::Paused, GameState::Resume, false, -2.5f, 2.5f, true},
                      StateCase{"Revive", GameState::ShowRevive, GameState::Revive, false, -2.5f, 2.5f, true},
                      StateCase{"Restart", GameState::Failed, GameState::Restart, false, -2.5f, 2.5f, true},
                      StateCase{"Complete", GameState::Playing, GameState::Complete, false, -3.0f, 3.0f, true},
                      StateCase{"Paused", GameState::Playing, GameState::Paused, false, -3.0f, 3.0f, true},
                      StateCase{"Failed", GameState::ShowRevive, GameState::Failed, false, -3.0f, 3.0f, true},
                      // -3.7 lies beyond the left cat's limit -3.325: it stops there
                      StateCase{"ShowRevive", GameState::Playing, GameState::ShowRevive, false, -3.325f, 3.2f, true},
                      StateCase{"Playing", GameState::ActionPhase, GameState::Playing, true, kUnchanged, kUnchanged,
                                false},
                      // steering stays as it was (on, from the drags before)
                      StateCase{"SettingsChangesNothing", GameState::Home, GameState::Settings, true, kUnchanged,
                                kUnchanged, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatMovementTest, StateChangesLogStartAndStopOfSteering) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    // Starts after ActionPhase has been reached, so the stop lines found below belong to the miss
    // and not to the way there.
    ScopedLogCapture log;
    ASSERT_TRUE(Enter(GameState::ActionPhase, GameState::Playing));
    ASSERT_TRUE(Enter(GameState::Playing, GameState::Missed));
    EXPECT_TRUE(HasLine(log, "start checking movementLeftCat"));
    EXPECT_TRUE(HasLine(log, "start checking movementRightCat"));
    EXPECT_TRUE(HasLine(log, "LeftCat stop checking movement "));
    EXPECT_TRUE(HasLine(log, "RightCat stop checking movement "));
}

// --- Movement of the last frame ---------------------------------------------------------

TEST_F(CatMovementTest, DeltaMoveIsThisFramesMovementOnlyWhileSteering) {
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    EXPECT_FLOAT_EQ(leftCat->DeltaMoveWorldPosX(), 0.0f) << "standing still";
    Down(1, kLeftFinger);
    // Read after the press and right before the move, so the difference covers the single frame
    // that Move runs.
    const float x0 = CatX(*leftCat);
    Move(1, {kLeftFinger.x + 10, kLeftFinger.y});
    EXPECT_NEAR(leftCat->DeltaMoveWorldPosX(), CatX(*leftCat) - x0, kEps);
    // The target moved by 0.434 and one frame covers half of it, about 0.217. The bound of 0.1
    // rules out a match of two zeros in the line above.
    EXPECT_GT(leftCat->DeltaMoveWorldPosX(), 0.1f);
    const float x1 = CatX(*leftCat);
    Step();
    EXPECT_NEAR(leftCat->DeltaMoveWorldPosX(), CatX(*leftCat) - x1, kEps);

    // Walking home after a miss is not steering.
    ASSERT_TRUE(Enter(GameState::Playing, GameState::Missed));
    Step();
    // Shows that the cat really moved in this frame; otherwise the zero below would also hold for
    // a cat standing still.
    EXPECT_NE(CatX(*leftCat), x1);
    EXPECT_FLOAT_EQ(leftCat->DeltaMoveWorldPosX(), 0.0f);
}

TEST_F(CatMovementTest, DisabledMovementForgetsFingersLiftedMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(ReachPlayingAtHome());
    Down(1, kLeftFinger);
    ASSERT_TRUE(leftCat->IsPointerValid());
    leftCat->SetEnabled(false);  // the shop takes the cats
    // This lift arrives while the component is disabled and goes uncounted, so the press from
    // before must be dropped by switching the component off and on.
    Up(1, kLeftFinger);
    leftCat->SetEnabled(true);
    EXPECT_FALSE(leftCat->IsPointerValid());
    Down(2, kLeftFinger);
    Up(2, kLeftFinger);
    // A finger left over from before would keep the count at one after this pair, and the half
    // would seem pressed for good.
    EXPECT_FALSE(leftCat->IsPointerValid()) << "one down, one up: no finger left";
}

}  // namespace
}  // namespace mivo
