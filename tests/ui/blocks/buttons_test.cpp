/*
 * Taps real toolkit buttons on a canvas and checks the game buttons wrapped around them: a click
 * is reported as a ButtonID and the toolkit button is then not interactable for half a second of
 * real time. Make picks between the wrapper with a press effect and the one without, so most rules
 * are run against both. Several tests destroy or hide the canvas in the middle of a block, since
 * the timer outlasts the click that started it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocks_fixture.h"
#include "platform/ui/ui_image.h"
#include "ui/button_extended.h"
#include "ui/button_manager.h"
#include "ui/double_click_preventor.h"
#include "ui/toolkit_button_extended.h"

namespace mivo {
namespace {

using blocks_test::BlocksTest;

// A screen of toolkit buttons on its own canvas.
class Buttons : public BlocksTest {
protected:
    // Places a 400 x 150 button at an offset from the canvas centre. The offsets of -300 and 300
    // used below leave a gap of 200 between two such buttons.
    UiButton& AddButton(const std::string& id, Vec2 at) {
        UiButton& button = canvas->Add<UiButton>(id);
        button.rect = UiRectTransform::At({0.5f, 0.5f}, at, {400, 150});
        button.Add<UiImage>(id + "/art").rect = UiRectTransform::Stretch();
        return button;
    }
    std::unique_ptr<ButtonBase> Make(bool withPressEffect, UiButton& on) {
        if (withPressEffect) return std::make_unique<ButtonExtended>(*engine, on);
        return std::make_unique<ToolkitButtonExtended>(*engine, on);
    }
    void TapOn(const UiNode& node) { Tap(CentreOf(node)); }

    // Held by pointer so that a listener can destroy it in the middle of a click. As a field of
    // the derived fixture, it goes before the UI system it was built on.
    std::unique_ptr<UiCanvas> canvas = std::make_unique<UiCanvas>(*ui, "screen");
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
        UiButton& replay = AddButton("replay", {0, 0});
        auto button = Make(c.pressEffect, replay);
        button->id = ButtonID::Replay;
        std::vector<std::string> heard;
        Subscription listener = button->OnClick.Subscribe([&](ButtonID id) {
            // Records the toolkit button's state at the moment of the report, which is where the
            // two wrappers differ: one reports and then blocks, the other blocks first.
            heard.push_back(std::string(ButtonIdName(id)) + (replay.interactable ? ", open" : ", blocked"));
        });
        // Lays the button out, which CentreOf needs before a tap can be aimed.
        Frame();
        TapOn(replay);
        EXPECT_EQ(heard, (std::vector<std::string>{c.interactableWhenReported ? "Replay, open" : "Replay, blocked"}));
        EXPECT_FALSE(replay.interactable);
        TapOn(replay);  // blocked: no second click
        // The blocked tap took 2 frames and this takes 24, about 0.43 s since the click. The next
        // 6 frames bring it to about 0.53 s, past the block.
        Advance(0.4);
        EXPECT_FALSE(replay.interactable);
        Advance(0.1);
        EXPECT_TRUE(replay.interactable);
        TapOn(replay);
        EXPECT_EQ(heard.size(), 2u);
        // Removes the toolkit button before the next pass adds one with the same id. The wrapper
        // still exists for a moment and must cope with outliving it.
        canvas->DestroyChildren();
    }
}

TEST_F(Buttons, AButtonPressedThenClosedWithItsScreenIsInteractableAgainHalfASecondLater) {
    AddGameSystem();
    for (bool pressEffect : {true, false}) {
        SCOPED_TRACE(pressEffect ? "with the press effect" : "without it");
        UiButton& songs = AddButton("songs", {0, 0});
        auto button = Make(pressEffect, songs);
        Frame();
        TapOn(songs);
        canvas->SetActive(false);  // the screen closes with the click
        // The block has to end although the canvas is inactive for its whole length; otherwise the
        // screen would reopen with a dead button.
        Advance(0.55);
        EXPECT_TRUE(songs.interactable);
        canvas->SetActive(true);
        canvas->DestroyChildren();
    }
}

TEST_F(Buttons, AButtonGoneBeforeItsBlockEndsIsLeftAlone) {
    for (bool pressEffect : {true, false}) {
        SCOPED_TRACE(pressEffect ? "with the press effect" : "without it");
        UiButton& songs = AddButton("songs", {0, 0});
        auto button = Make(pressEffect, songs);
        Frame();
        TapOn(songs);
        canvas->DestroyChildren();
        Advance(0.6);  // ASan names a write to the freed button
        EXPECT_EQ(button->OnClick.ListenerCount(), 0u);
    }
}

TEST_F(Buttons, AListenerMayCloseTheScreenWithTheButtonAndItsGameButton) {
    UiButton& home = AddButton("home", {0, 0});
    // This wrapper reports before it blocks, so when the listener returns it still has work to do,
    // with itself and its toolkit button already destroyed.
    auto button = std::make_unique<ButtonExtended>(*engine, home);
    // The event is destroyed while it is calling this listener, and the subscription then outlives
    // the event.
    Subscription closes = button->OnClick.Subscribe([&](ButtonID) {
        button.reset();
        canvas.reset();
    });
    Frame();
    TapOn(home);
    // Time for a leftover block timer to fire on what was destroyed.
    Advance(0.6);
    EXPECT_EQ(button, nullptr);
}

TEST_F(Buttons, OnlyTheButtonWithThePressEffectShrinksWhileHeldDownInRealTime) {
    struct Case {
        const char* label;
        bool kind;
        bool pressingEffect;
        bool shrinks;
    };
    for (const Case c : {Case{"press effect on", true, true, true}, Case{"press effect off", true, false, false},
                         Case{"the kind without it", false, true, false}}) {
        SCOPED_TRACE(c.label);
        UiButton& play = AddButton("play", {0, 0});
        auto button = Make(c.kind, play);
        // The cast gives null for the wrapper without the effect, so the pressingEffect of that
        // row is not applied.
        if (auto* extended = dynamic_cast<ButtonExtended*>(button.get())) extended->SetPressingEffect(c.pressingEffect);
        Frame();
        Input& input = engine->GetInput();
        input.BeginFrame();
        // Pressed by hand because Tap would release in the next frame. The factor turns canvas
        // units into screen pixels.
        input.PointerDown(1, CentreOf(play) * 0.5f);
        engine->RunFrame(blocks_test::kFrame);
        Advance(0.15);
        EXPECT_EQ(play.rect.scale, c.shrinks ? (Vec2{0.95f, 0.95f}) : (Vec2{1, 1}));
        input.BeginFrame();
        input.PointerUp(1, CentreOf(play) * 0.5f);
        engine->RunFrame(blocks_test::kFrame);
        Advance(0.15);
        EXPECT_EQ(play.rect.scale, (Vec2{1, 1}));
        canvas->DestroyChildren();
    }
}

TEST_F(Buttons, ADoubleClickPreventorBlocksItsButtonForHalfASecondAfterEachClick) {
    AddGameSystem();
    UiButton& plain = AddButton("plain", {0, 0});
    DoubleClickPreventor preventor(*engine, plain);
    int clicks = 0;
    Subscription counted = plain.OnClick.Subscribe([&] { ++clicks; });
    Frame();
    TapOn(plain);
    TapOn(plain);
    EXPECT_EQ(clicks, 1);
    canvas->SetActive(false);
    // With the 2 frames of the refused tap this makes 29 frames, about 0.48 s, just short of the
    // block's end.
    Advance(0.45);
    EXPECT_FALSE(plain.interactable);
    Advance(0.1);
    EXPECT_TRUE(plain.interactable);
    canvas->SetActive(true);
    Frame();
    TapOn(plain);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Buttons, TheGameButtonsOfAScreenReportThroughItsManagerOneClickAtATime) {
    UiButton& homeButton = AddButton("home", {-300, 0});
    UiButton& replayButton = AddButton("replay", {300, 0});
    ButtonExtended home(*engine, homeButton);
    ToolkitButtonExtended replay(*engine, replayButton);
    home.id = ButtonID::Home;
    replay.id = ButtonID::Replay;
    GameObject& screen = GetWorld().CreateObject("Screen");
    screen.SetActive(false);
    auto& manager = screen.AddComponent<ButtonManager>();
    manager.buttons = {&home, &replay};
    screen.SetActive(true);
    std::vector<ButtonID> reported;
    Subscription heard = manager.OnButtonClicked.Subscribe([&](ButtonID id) { reported.push_back(id); });
    Frame();
    TapOn(homeButton);
    // This toolkit button is itself open, so the manager's block is what keeps the tap from being
    // reported.
    TapOn(replayButton);  // a second finger right after: not reported
    // Outlasts both the manager's block and the one that the replay button began on its own
    // unreported tap.
    Advance(0.55);
    TapOn(replayButton);
    EXPECT_EQ(reported, (std::vector<ButtonID>{ButtonID::Home, ButtonID::Replay}));
    // The manager holds the addresses of two local buttons, so it is destroyed before they leave
    // scope.
    GetWorld().Destroy(screen);
    Frame();
}

TEST_F(Buttons, EnterOnTheFocusedButtonClicksItAsATapDoes) {
    UiButton& next = AddButton("next", {0, 0});
    ToolkitButtonExtended button(*engine, next);
    button.id = ButtonID::Next;
    std::vector<ButtonID> heard;
    Subscription listener = button.OnClick.Subscribe([&](ButtonID id) { heard.push_back(id); });
    Frame();
    PressKey(Key::Tab);  // shows the focus
    PressKey(Key::Enter);
    EXPECT_EQ(heard, (std::vector<ButtonID>{ButtonID::Next}));
    PressKey(Key::Enter);  // blocked for now
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace mivo
