// The UI over the play field: a tap on a button never moves a cat, a finger that
// went down on the field keeps steering even across a button, and the arrow
// keys stay the cats' unless a navigable screen is up.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cats/input_manager.h"
#include "cats/steer/steer_fixture.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace mivo {
namespace {

using Events = std::vector<std::string>;

class UiOverFieldTest : public SteerFixture {
protected:
    UiOverFieldTest() {
        // A pause button in the left half: 200 x 200 units at the top left, that is
        // pixels 20..120 across and 840..940 up on the 540 x 960 screen.
        pause.rect = UiRectTransform::At({0, 1}, {40, -40}, {200, 200});
        pause.Add<UiImage>("art").rect = UiRectTransform::Stretch();
        hud.keyboardNavigation = false;
    }
    static constexpr Vec2 kOnPause{70, 890};

    SwipeRecorder rec;
    UiSystem ui{engine};
    UiCanvas hud{ui, "hud"};
    UiButton& pause = hud.Add<UiButton>("pause");
    int clicks = 0;
    Subscription counting = pause.OnClick.Subscribe([this] { ++clicks; });
};

TEST_F(UiOverFieldTest, TapOnAButtonNeverReachesTheCats) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    const float before = CatX(*leftCat);
    Down(1, kOnPause);
    Move(1, kOnPause + Vec2{40, -300});  // dragged off the button, over the field
    Up(1, kOnPause + Vec2{40, -300});
    Settle();
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FLOAT_EQ(CatX(*leftCat), before);
    EXPECT_EQ(clicks, 0) << "released off the button";
    Down(2, kOnPause);
    Up(2, kOnPause);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(UiOverFieldTest, MouseHeldOnAButtonIsNotAHoldOfTheField) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(Input::kMousePointerId, kOnPause);
    EXPECT_FALSE(CatSwipeControl::MouseHeld(engine.GetInput()));
    Up(Input::kMousePointerId, kOnPause);
    Down(Input::kMousePointerId, kLeftFinger);
    EXPECT_TRUE(CatSwipeControl::MouseHeld(engine.GetInput()));
}

TEST_F(UiOverFieldTest, FingerFromTheFieldSteersAcrossAButtonAndPressesNothing) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(1, {70, 600});
    Move(1, kOnPause);
    Up(1, kOnPause);
    EXPECT_EQ(rec.events, (Events{"L down", "L move", "L up"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiOverFieldTest, RawTouchesLeaveOutWhatTheUiOwns) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    InputManager& manager = engine.GetWorld().CreateObject("InputManager").AddComponent<InputManager>();
    manager.newMovement = true;
    Step();
    std::vector<int> seen;
    Step([&](Input& in) {
        in.PointerDown(1, kOnPause);
        in.PointerDown(2, kLeftFinger);
    });
    for (const InputManager::Touch& t : manager.ActiveTouches()) seen.push_back(t.fingerId);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    const std::optional<InputManager::Touch> left = manager.LeftCatTouch();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->fingerId, 2);
}

TEST_F(UiOverFieldTest, ArrowsSteerUnlessANavigableScreenIsUp) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Step([](Input& in) { in.KeyDown(Key::Right); });
    Steps(3);
    EXPECT_EQ(rec.events.front(), "R down") << "the HUD is not navigable: the arrows are the cats'";
    Step([](Input& in) { in.KeyUp(Key::Right); });
    rec.Clear();

    UiCanvas menu(ui, "pause menu", 10);
    UiButton& resume = menu.Add<UiButton>("resume");
    resume.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {400, 150});
    Step([](Input& in) { in.KeyDown(Key::Right); });
    Steps(3);
    Step([](Input& in) { in.KeyUp(Key::Right); });
    EXPECT_TRUE(rec.events.empty()) << "the menu took the arrow for its focus";
    EXPECT_EQ(ui.Focused(), &resume);
}

}  // namespace
}  // namespace mivo
