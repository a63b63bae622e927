// The alternative steering path: raw touches handed to the cats by screen half
// (InputManager) and the cats that follow them (CatMovement_Improvement).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "cats/cat_movement_improvement.h"
#include "cats/input_manager.h"
#include "cats/steer/steer_fixture.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "core/setting_manager.h"

namespace mivo {
namespace {

using Phase = InputManager::TouchPhase;

// Checks the steering path in which a manager gives each raw touch to the cat of its screen half
// and the cats move by that touch. The fixture supplies engine, camera and game state; this class
// adds the manager and two cats of its own. Input goes into the manager's left and right slots,
// from there to each cat's move touch, and during Playing becomes a change of position. The first
// tests cover the slots, the later ones limits, sensitivity, movement, facing and state changes.
// SetUpRawTouch has to run first, because the three pointers are null until then.
class RawTouchTest : public SteerFixture {
protected:
    // ActionPhase, with an InputManager (newMovement on) and one improved cat per side.
    void SetUpRawTouch() {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        World& world = engine.GetWorld();
        manager = &world.CreateObject("InputManager").AddComponent<InputManager>();
        manager->newMovement = true;
        left = &BuildImproved(world, "LeftImproved", true);
        right = &BuildImproved(world, "RightImproved", false);
        Step();
    }
    CatMovement_Improvement& BuildImproved(World& world, const std::string& name, bool isLeft) {
        GameObject& cat = world.CreateObject(name);
        // The cat stays inactive until its side and body are set, so it never runs as an active
        // object with half of its fields missing.
        cat.SetActive(false);
        cat.GetTransform().SetPosition({isLeft ? -kHomeX : kHomeX, kMouthY});
        GameObject& body = world.CreateObject("Body", &cat);
        // An offset other than zero, so that the turning test can see it mirrored from 0.2 to
        // -0.2.
        body.GetTransform().SetLocalPosition({0.2f, 0});
        CatMovement_Improvement& movement = cat.AddComponent<CatMovement_Improvement>();
        movement.isLeft = isLeft;
        movement.catBodyTransform = &body.GetTransform();
        cat.SetActive(true);
        return movement;
    }
    void StartPlaying() {
        machine->StartPlaying();
        ASSERT_EQ(machine->GAMESTATE(), GameState::Playing);
    }
    float X(const CatMovement_Improvement& cat) const { return cat.GetTransform().Position().x; }
    // Keeps an empty slot apart from a slot with another finger, so a test can compare either case
    // without reading an absent touch.
    static std::optional<int> Id(const std::optional<InputManager::Touch>& touch) {
        return touch ? std::optional<int>(touch->fingerId) : std::nullopt;
    }
    // Pixels to world units through the fixture's camera (17.8 units over 960 pixels).
    static float WorldPerPixel() { return 17.8f / 960.0f; }

    // The world owns the manager and both cats; these pointers only refer to them and are set
    // again by each SetUpRawTouch.
    InputManager* manager = nullptr;
    CatMovement_Improvement* left = nullptr;
    CatMovement_Improvement* right = nullptr;
};

// --- Assignment ---------------------------------------------------------------------------

TEST_F(RawTouchTest, NewTouchGoesToTheCatOfItsHalfAndStaysThere) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    Down(1, kLeftFinger);
    Down(2, kRightFinger);
    EXPECT_EQ(Id(manager->LeftCatTouch()), 1);
    EXPECT_EQ(Id(manager->RightCatTouch()), 2);
    // Across the middle: still the left cat's touch, and the right one stays.
    Move(1, {400, 200});
    EXPECT_EQ(Id(manager->LeftCatTouch()), 1);
    // The cat sees the same touch as the manager's slot, with the phase of the latest frame.
    ASSERT_TRUE(left->MoveTouch().has_value());
    EXPECT_EQ(left->MoveTouch()->phase, Phase::Moved);
    EXPECT_EQ(Id(manager->RightCatTouch()), 2);
}

TEST_F(RawTouchTest, EndedTouchIsSeenOnceThenTheSlotIsEmpty) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    Down(1, kLeftFinger);
    Input& input = engine.GetInput();
    // The frame is driven by hand, because Up would already finish it. The slot reports Ended as
    // soon as the input holds the release, before the engine runs, and is empty once the next
    // input frame begins.
    input.BeginFrame();
    input.PointerUp(1, kLeftFinger);
    ASSERT_TRUE(manager->LeftCatTouch().has_value());
    EXPECT_EQ(manager->LeftCatTouch()->phase, Phase::Ended);
    engine.RunFrame(kFrame);
    input.BeginFrame();
    EXPECT_FALSE(manager->LeftCatTouch().has_value());
}

// Turning newMovement on while fingers are down must not lose them: they are no longer new
// touches, yet they fill the empty slots. Finger 1 is on the right and finger 2 on the left, so
// the result shows that position decides, not id or order.
TEST_F(RawTouchTest, TouchHeldBeforeAssignmentFillsTheEmptySlotOfItsSide) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    manager->newMovement = false;
    Down(1, kRightFinger);
    Down(2, kLeftFinger);
    manager->newMovement = true;
    Step();
    EXPECT_EQ(Id(manager->LeftCatTouch()), 2);
    EXPECT_EQ(Id(manager->RightCatTouch()), 1);
}

// A finger id may come back on the other half while the old slot still remembers it. Both slots
// would then follow one finger, so the side of the new press keeps it and the other slot is
// emptied with a log line.
TEST_F(RawTouchTest, SameTouchInBothSlotsIsDroppedFromTheOtherSide) {
    struct Row {
        Vec2 first;   // where the finger first went down
        Vec2 second;  // where the same finger id went down again
        const char* line;
        bool leftKeeps;
    };
    for (const Row row : {Row{kRightFinger, kLeftFinger, "Cancel Right touch", true},
                          Row{kLeftFinger, kRightFinger, "Cancel Left touch", false}}) {
        SCOPED_TRACE(row.line);
        ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
        Down(7, row.first);
        Up(7, row.first);
        ScopedLogCapture log;
        // The platform reuses the id: the old slot holds it and sees it tracked again.
        Down(7, row.second);
        Step();
        EXPECT_TRUE(HasLine(log, row.line));
        EXPECT_EQ(Id(manager->LeftCatTouch()), row.leftKeeps ? std::optional<int>(7) : std::nullopt);
        EXPECT_EQ(Id(manager->RightCatTouch()), row.leftKeeps ? std::nullopt : std::optional<int>(7));
        Up(7, row.second);
        // The manager survives scene loads and the first one wins. Left alive, it would cause the
        // manager of the next row to be removed, and that row would test a dead object.
        manager->GetGameObject().GetWorld().Destroy(manager->GetGameObject());
        Step();
    }
}

// A second manager is removed together with its object, and the instance goes on pointing to the
// first, also after the main scene is loaded again.
TEST_F(RawTouchTest, OnlyTheFirstManagerLivesAndItOutlivesSceneLoads) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    GameObject& second = engine.GetWorld().CreateObject("SecondManager");
    second.AddComponent<InputManager>();
    Step();
    EXPECT_EQ(InputManager::Instance(), manager);
    EXPECT_EQ(engine.GetWorld().FindByName("SecondManager"), nullptr);
    LoadMain();
    EXPECT_EQ(InputManager::Instance(), manager);
    EXPECT_NE(engine.GetWorld().FindByName("InputManager"), nullptr);
}

// --- Steering --------------------------------------------------------------------------

TEST_F(RawTouchTest, LimitsHaveNoMarginAndNoScreenShift) {
    // Set before the cats are built, so a limit that depended on the screen ratio would come out
    // different. The expected ranges stay 1.9 units wide and mirror each other around x = 0.
    GameSystem::ratioScale = 1.3f;
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    EXPECT_NEAR(left->LeftLimit(), -3.45f, 1e-5f);
    EXPECT_NEAR(left->RightLimit(), -1.55f, 1e-5f);
    EXPECT_NEAR(right->LeftLimit(), 1.55f, 1e-5f);
    EXPECT_NEAR(right->RightLimit(), 3.45f, 1e-5f);
}

// The cat keeps the setting times 50: 3.5 gives 175, 2.0 gives 100. A changed setting has no
// effect until the event is raised.
TEST_F(RawTouchTest, SensitivityIsReadWhenTheTuningValuesFinishReading) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    EXPECT_FLOAT_EQ(left->Sensitivity(), 3.5f * 50);
    SettingManager::SetFloat(SettingName::TouchSensitivity, 2.0f);
    EXPECT_FLOAT_EQ(left->Sensitivity(), 3.5f * 50) << "read only when the values are read";
    GameplaySceneTesterSetting::OnFinishReadingValues.Raise();
    EXPECT_FLOAT_EQ(left->Sensitivity(), 100.0f);
}

TEST_F(RawTouchTest, MovedTouchMovesItsCatByWorldDragTimesSensitivityTimesFrameTime) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Down(1, kLeftFinger);
    Down(2, kRightFinger);
    const float x0 = X(*left);
    const float rightX0 = X(*right);
    Move(1, kLeftFinger + Vec2{3, 0});
    // Three pixels are about 0.056 world units; times the sensitivity of 175 that is about 9.7
    // units per second, then scaled by the frame time.
    const float expected = 3 * WorldPerPixel() * 175.0f * static_cast<float>(kFrame);
    EXPECT_NEAR(X(*left) - x0, expected, 1e-4f);
    EXPECT_NEAR(left->DeltaMoveWorldPosX(), expected, 1e-4f);
    EXPECT_FLOAT_EQ(X(*right), rightX0) << "the right finger stood still";
    Step();
    EXPECT_FLOAT_EQ(left->DeltaMoveWorldPosX(), 0.0f) << "a stationary touch does not steer";

    // Far to the right: clamped at the limit; further pushes do nothing.
    Move(1, kLeftFinger + Vec2{300, 0});
    // The push is cut off exactly at the limit, so the next 20 pixels in the same direction leave
    // the cat where it is.
    EXPECT_FLOAT_EQ(X(*left), left->RightLimit());
    Move(1, kLeftFinger + Vec2{320, 0});
    EXPECT_FLOAT_EQ(X(*left), left->RightLimit());
}

// Steering needs both Playing and newMovement. Each is missing once while the other is present,
// and with newMovement off the cat has no touch at all.
TEST_F(RawTouchTest, TouchDoesNotSteerOutsidePlayingOrWithoutNewMovement) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    Down(1, kLeftFinger);
    const float x0 = X(*left);
    Move(1, kLeftFinger + Vec2{5, 0});
    EXPECT_FLOAT_EQ(X(*left), x0) << "ActionPhase";
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    manager->newMovement = false;
    Move(1, kLeftFinger + Vec2{10, 0});
    EXPECT_FLOAT_EQ(X(*left), x0) << "newMovement off";
    EXPECT_FALSE(left->MoveTouch().has_value());
}

// Facing changes only when a single frame's drag, as a share of the screen width, goes beyond the
// threshold against the current direction. Small jitter therefore moves the cat without flipping
// it.
TEST_F(RawTouchTest, CatTurnsWhenTheDragIsLargeEnoughAgainstItsFacing) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Transform& body = *left->catBodyTransform;
    Down(1, kLeftFinger);
    // 1 pixel of 540 is below epsilonRotate 0.002: the cat moves but keeps facing right.
    Move(1, kLeftFinger + Vec2{-1, 0});
    EXPECT_TRUE(left->IsMovingPositive());
    EXPECT_GT(body.LocalScale().x, 0.0f);
    // 2 pixels (0.0037 of the width) turn it: mirrored body and body offset.
    Move(1, kLeftFinger + Vec2{-3, 0});
    EXPECT_FALSE(left->IsMovingPositive());
    EXPECT_FLOAT_EQ(body.LocalScale().x, -1.0f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, -0.2f);
    // Back to the right.
    Move(1, kLeftFinger + Vec2{0, 0});
    // From -3 back to 0 is a drag of 3 pixels, 0.0056 of the width, enough to turn again and
    // restore both scale and offset.
    EXPECT_TRUE(left->IsMovingPositive());
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, 0.2f);
}

// Playing starts the check and Paused stops it, while Missed leaves it running. The log lines
// carry the object's name, so they depend on the name given in SetUpRawTouch.
TEST_F(RawTouchTest, StateChangesStartAndStopSteeringWithPlatformLogLines) {
    ASSERT_NO_FATAL_FAILURE(SetUpRawTouch());
    ScopedLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    EXPECT_TRUE(left->IsCheckingMovement());
    EXPECT_TRUE(HasLine(log, "start checking movementLeftImproved"));
    ASSERT_TRUE(Enter(GameState::Playing, GameState::Missed));
    EXPECT_TRUE(left->IsCheckingMovement()) << "Missed changes nothing on this path";
    ASSERT_TRUE(Enter(GameState::Playing, GameState::Paused));
    EXPECT_FALSE(left->IsCheckingMovement());
    EXPECT_TRUE(HasLine(log, "LeftImproved stop checking movement "));
}

}  // namespace
}  // namespace mivo
