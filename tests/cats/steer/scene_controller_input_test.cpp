// The touch areas with the gameplay scene controller: the cats it finds place the
// tap rectangles at their mouths, and keys count as the presses that start play.

#include <gtest/gtest.h>

#include "cats/cat_eatable_awareness.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/steer/steer_fixture.h"

namespace mivo {
namespace {

// Checks that the touch areas work from what GameplaySceneManager finds in the scene, without the
// test peer handing them a cat. The constructor registers "Main" again after the base did, with a
// builder that adds a mouth to both cats and then the manager. The tests first call ReachReady,
// then feed keys, fingers or a stick frame by frame and read the machine's state.
class SceneControllerInputTest : public SteerFixture {
protected:
    SceneControllerInputTest() {
        engine.Scenes().Register("Main", [this](World& world) {
            BuildMain(world);
            AddEatPosition(*leftCat, {0.1f, 0.4f});
            AddEatPosition(*rightCat, {-0.1f, 0.4f});
            // Created after both cats have their mouths, so they are there whenever the manager
            // looks for them.
            world.CreateObject("GameplaySceneManager").AddComponent<GameplaySceneManager>();
        });
    }
    static void AddEatPosition(CatMovement& cat, Vec2 local) {
        GameObject& mouth = cat.GetGameObject().GetWorld().CreateObject("EatPosition", &cat.GetGameObject());
        mouth.GetTransform().SetLocalPosition(local);
        CatEatableAwareness& awareness = cat.GetGameObject().AddComponent<CatEatableAwareness>();
        awareness.eatPosition = &mouth.GetTransform();
        awareness.catMovement = &cat;
    }
    // ActionPhase, and long enough for the controller to take touches.
    void ReachReady() {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        // About 0.67 s of frames without input; the assertions below fail here if the manager is
        // still not ready.
        Steps(40);
        ASSERT_NE(GameplaySceneManager::Instance(), nullptr);
        ASSERT_TRUE(GameplaySceneManager::Instance()->ReadyForPlaying());
    }
};

TEST_F(SceneControllerInputTest, RectangleIsPlacedAtTheMouthOfTheCatTheControllerFound) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    ASSERT_TRUE(CatSwipeControlTestPeer::RectPlaced(*leftControl));
    const Rect left = CatSwipeControlTestPeer::CatRect(*leftControl);
    const Rect right = CatSwipeControlTestPeer::CatRect(*rightControl);
    const Vec2 leftMouth = camera->WorldToScreen(leftCat->GetTransform().Position() + Vec2{0.1f, 0.4f});
    const Vec2 rightMouth = camera->WorldToScreen(rightCat->GetTransform().Position() + Vec2{-0.1f, 0.4f});
    // The centre lies 25 pixels outward from the mouth, left for the left cat and right for the
    // right one. At 2 canvas units per pixel that is 50 units.
    EXPECT_NEAR(left.Center().x, leftMouth.x - 25, 1e-2f);
    EXPECT_NEAR(left.Center().y, leftMouth.y, 1e-2f);
    EXPECT_NEAR(right.Center().x, rightMouth.x + 25, 1e-2f);
    EXPECT_NEAR(right.Center().y, rightMouth.y, 1e-2f);
}

TEST_F(SceneControllerInputTest, HeldKeysOnBothHalvesStartPlay) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Step([](Input& in) { in.KeyDown(Key::D); });
    EXPECT_EQ(machine->GAMESTATE(), GameState::ActionPhase) << "one half is not enough";
    // D has not been released, so this press completes the pair.
    Step([](Input& in) { in.KeyDown(Key::Left); });
    EXPECT_EQ(machine->GAMESTATE(), GameState::Playing);
    EXPECT_TRUE(GameplaySceneManager::Instance()->IsLeftActive());
    Step([](Input& in) {
        in.KeyUp(Key::D);
        in.KeyUp(Key::Left);
    });
    EXPECT_FALSE(GameplaySceneManager::Instance()->IsLeftActive());
    EXPECT_FALSE(GameplaySceneManager::Instance()->IsRightActive());
}

TEST_F(SceneControllerInputTest, FingerLiftedDuringAHintDoesNotCountForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Down(1, kLeftFinger);
    // The flag is static and covers both areas, so the lift below happens while neither is
    // enabled.
    CatSwipeControl::isEnabled = false;
    Up(1, kLeftFinger);
    CatSwipeControl::isEnabled = true;
    // Were finger 1 still counted, this press would complete the pair and start play.
    Down(2, kRightFinger);
    EXPECT_EQ(machine->GAMESTATE(), GameState::ActionPhase) << "the left finger is gone";
    Down(3, kLeftFinger);
    EXPECT_EQ(machine->GAMESTATE(), GameState::Playing);
}

TEST_F(SceneControllerInputTest, StickAndFingerTogetherStartPlay) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    // The axis is not set again, so its value has to last into the frame of the finger press.
    Step([](Input& in) { in.SetAxis(GamepadAxis::LeftX, 0.8f); });
    Down(1, kRightFinger);
    EXPECT_EQ(machine->GAMESTATE(), GameState::Playing);
}

}  // namespace
}  // namespace mivo
