#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks_fixture.h"
#include "platform/tween/tween_manager.h"
#include "ui/button_extended.h"
#include "ui/button_manager.h"
#include "ui/double_click_preventor.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;
using blocks_test::FakeButton;

class Buttons : public BlocksTest {
protected:
    std::unique_ptr<ButtonBase> Make(bool withPressEffect, FakeButton& on) {
        if (withPressEffect) return std::make_unique<ButtonExtended>(*engine, on);
        return std::make_unique<ToolkitButtonExtended>(*engine, on);
    }
    FakeButton control;
};

TEST_F(Buttons, AClickIsReportedThenBlocksTheButtonForHalfASecondOfRealTime) {
    struct Case {
        const char* label;
        bool pressEffect;
        bool interactableWhenReported;
    };
    for (const Case c : {Case{"with the press effect: reported before the block", true, true},
                         Case{"without it: reported once blocked", false, false}}) {
        SCOPED_TRACE(c.label);
        FakeButton control;
        auto button = Make(c.pressEffect, control);
        button->id = ButtonID::Replay;
        std::vector<std::string> heard;
        Subscription listener = button->OnClick.Subscribe([&](ButtonID id) {
            heard.push_back(std::string(ButtonIdName(id)) + (control.interactable ? ", open" : ", blocked"));
        });
        control.Tap();
        EXPECT_EQ(heard, (std::vector<std::string>{c.interactableWhenReported ? "Replay, open" : "Replay, blocked"}));
        EXPECT_FALSE(control.interactable);
        Advance(0.45);
        EXPECT_FALSE(control.interactable);
        Advance(0.1);
        EXPECT_TRUE(control.interactable);
    }
}

// The screen a button sits on, as a scene object that holds the button.
struct ButtonScreen : Component {
    std::unique_ptr<ButtonBase> button;
};

TEST_F(Buttons, AButtonPressedThenClosedWithItsScreenIsInteractableAgainHalfASecondLater) {
    AddGameSystem();
    for (bool pressEffect : {true, false}) {
        SCOPED_TRACE(pressEffect ? "with the press effect" : "without it");
        FakeButton control;
        GameObject& screen = GetWorld().CreateObject("Screen");
        screen.AddComponent<ButtonScreen>().button = Make(pressEffect, control);
        Frame();
        control.Tap();
        screen.SetActive(false);
        Advance(0.55);
        EXPECT_TRUE(control.interactable);
        GetWorld().Destroy(screen);
        Frame();
    }
}

TEST_F(Buttons, AButtonGoneBeforeItsBlockEndsIsNotTouched) {
    for (bool pressEffect : {true, false}) {
        SCOPED_TRACE(pressEffect ? "with the press effect" : "without it");
        FakeButton control;
        auto button = Make(pressEffect, control);
        control.Tap();
        button.reset();
        control.alive.reset();
        Advance(0.6);
        EXPECT_FALSE(control.interactable);
    }
}

TEST_F(Buttons, OnlyTheButtonWithThePressEffectShrinksWhilePressedInRealTime) {
    struct Case {
        const char* label;
        bool kind;
        bool pressingEffect;
        bool shrinks;
    };
    for (const Case c : {Case{"press effect on", true, true, true}, Case{"press effect off", true, false, false},
                         Case{"the kind without it", false, true, false}}) {
        SCOPED_TRACE(c.label);
        FakeButton control;
        control.scale = {2, 2};  // its resting scale
        auto button = Make(c.kind, control);
        button->pressingEffect = c.pressingEffect;
        control.PressedDown.Raise();
        Advance(0.05);
        if (c.shrinks) {
            EXPECT_LT(control.scale.x, 2.0f);
            EXPECT_GT(control.scale.x, 1.9f);
        }
        Advance(0.1);
        EXPECT_EQ(control.scale, c.shrinks ? (Vec2{1.9f, 1.9f}) : (Vec2{2, 2}));
        control.Released.Raise();
        Advance(0.15);
        EXPECT_EQ(control.scale, (Vec2{2, 2}));
    }
}

TEST_F(Buttons, AReleaseMidPressReturnsToTheRestingScaleNotToAnInBetweenOne) {
    control.scale = {1, 1};
    ButtonExtended button(*engine, control);
    EXPECT_EQ(button.orginalScale, (Vec2{1, 1}));
    EXPECT_EQ(button.tweenId.rfind("TweenID_", 0), 0u);
    control.PressedDown.Raise();
    Advance(0.05);
    control.Released.Raise();
    Advance(0.05);
    control.PressedDown.Raise();  // a quick second press kills the return
    Advance(0.15);
    EXPECT_EQ(control.scale, (Vec2{0.95f, 0.95f}));
    control.Released.Raise();
    Advance(0.15);
    EXPECT_EQ(control.scale, (Vec2{1, 1}));
}

TEST_F(Buttons, AButtonGoneMidPressLeavesNoTweenBehind) {
    auto button = std::make_unique<ButtonExtended>(*engine, control);
    control.PressedDown.Raise();
    Advance(0.05);
    button.reset();
    const Vec2 scale = control.scale;
    Advance(0.2);
    EXPECT_EQ(control.scale, scale);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
}

TEST_F(Buttons, ADoubleClickPreventorBlocksItsButtonForHalfASecondAfterEachClick) {
    AddGameSystem();
    DoubleClickPreventor preventor(*engine, control);
    int clicks = 0;
    Subscription counted = control.Clicked.Subscribe([&] { ++clicks; });
    control.Tap();
    EXPECT_FALSE(control.interactable);
    Advance(0.45);
    EXPECT_FALSE(control.interactable);
    Advance(0.1);
    EXPECT_TRUE(control.interactable);
    control.Tap();
    EXPECT_FALSE(control.interactable);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, TheGameButtonsOfAScreenReportThroughItsManagerOneClickAtATime) {
    FakeButton other;
    ButtonExtended home(*engine, control);
    ToolkitButtonExtended replay(*engine, other);
    home.id = ButtonID::Home;
    replay.id = ButtonID::Replay;
    GameObject& screen = GetWorld().CreateObject("Screen");
    screen.SetActive(false);
    auto& manager = screen.AddComponent<ButtonManager>();
    manager.buttons = {&home, &replay};
    screen.SetActive(true);
    std::vector<ButtonID> reported;
    Subscription heard = manager.OnButtonClicked.Subscribe([&](ButtonID id) { reported.push_back(id); });
    control.Tap();
    other.Tap();
    Advance(0.55);
    other.Tap();
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Home, ButtonID::Replay}));
    GetWorld().Destroy(screen);
    Frame();
}

}  // namespace
}  // namespace mivo
