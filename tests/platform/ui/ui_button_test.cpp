// Buttons and toggles as a player meets them: the press effect in real time
// (also while the game's time scale is 0), the click sound, the greyed look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/ui_toggle.h"
#include "ui_fixture.h"

namespace mivo {
namespace {

class UiButtonTest : public UiFixture {
protected:
    UiCanvas canvas{ui, "screen"};
    UiButton& button = AddButton(canvas, "play", {0, 0}, "Play");
};

TEST_F(UiButtonTest, PressShrinksInATenthOfARealSecondWhileGameTimeStands) {
    engine.GetTime().SetTimeScale(0);
    Down(1, kOnButton);
    EXPECT_FLOAT_EQ(button.rect.scale.x, 1.0f) << "tweens start moving the frame after";
    Steps(3);
    EXPECT_LT(button.rect.scale.x, 1.0f);
    EXPECT_GT(button.rect.scale.x, UiPressable::kPressedScale);
    Steps(4);  // 0.1 s has passed in real time
    EXPECT_FLOAT_EQ(button.rect.scale.x, UiPressable::kPressedScale);
    EXPECT_FLOAT_EQ(button.rect.scale.y, UiPressable::kPressedScale);
    // The label shrinks with it, about the button's centre.
    ui.Layout();
    const Rect drawn = button.Find("play/label")->CanvasRect();
    EXPECT_NEAR(drawn.width, 400 * UiPressable::kPressedScale, 0.01f);
    EXPECT_NEAR(drawn.Center().x, 540, 0.01f);

    Up(1, kOnButton);
    Steps(7);
    EXPECT_FLOAT_EQ(button.rect.scale.x, 1.0f);
}

TEST_F(UiButtonTest, PressEffectKeepsAScaleTheScreenGaveIt) {
    button.rect.scale = {1.2f, 1.2f};
    Down(1, kOnButton);
    Steps(8);
    EXPECT_FLOAT_EQ(button.rect.scale.x, 1.2f * UiPressable::kPressedScale);
    // Pressed again before the release tween ended: it returns to 1.2, not to a midway scale.
    Up(1, kOnButton);
    Step();
    Step();
    Down(2, kOnButton);
    Up(2, kOnButton);
    Steps(8);
    EXPECT_FLOAT_EQ(button.rect.scale.x, 1.2f);
}

TEST_F(UiButtonTest, WithoutPressEffectTheScaleStays) {
    button.pressEffect = false;
    Down(1, kOnButton);
    Steps(8);
    EXPECT_FLOAT_EQ(button.rect.scale.x, 1.0f);
}

TEST_F(UiButtonTest, ClickAsksForItsSound) {
    std::vector<std::string> sounds;
    Subscription listening = ui.SoundRequested.Subscribe([&sounds](std::string s) { sounds.push_back(s); });
    Tap(1, kOnButton);
    EXPECT_TRUE(sounds.empty()) << "no sound set: silent";
    button.clickSound = "sfx/click";
    Tap(2, kOnButton);
    button.interactable = false;
    Tap(3, kOnButton);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sfx/click"}));
}

TEST_F(UiButtonTest, NotInteractableButtonIsDrawnGreyed) {
    const auto artColour = [this] {
        DrawList list;
        ui.Build(list);
        // The button's flat art is the first item; its first vertex carries the colour.
        return list.items.at(0).vertices.at(0);
    };
    const DrawVertex normal = artColour();
    EXPECT_EQ(normal.r, 255);
    EXPECT_EQ(normal.a, 255);
    button.interactable = false;
    const DrawVertex greyed = artColour();
    EXPECT_EQ(greyed.r, 199);  // 0.78
    EXPECT_EQ(greyed.a, 128);  // 0.5
}

class UiToggleTest : public UiFixture {
protected:
    UiToggleTest() {
        toggle.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {200, 100});
        toggle.onGraphic = &toggle.Add<UiImage>("check");
        toggle.onGraphic->rect = UiRectTransform::Stretch();
    }
    UiCanvas canvas{ui, "settings"};
    UiToggle& toggle = canvas.Add<UiToggle>("sound");
    std::vector<bool> changes;
    Subscription listening = toggle.OnValueChanged.Subscribe([this](bool on) { changes.push_back(on); });
};

TEST_F(UiToggleTest, ClicksFlipItAndReportEachChange) {
    Step();
    EXPECT_FALSE(toggle.onGraphic->Active()) << "off: the check mark is hidden";
    Tap(1, kOnButton);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggle.onGraphic->Active());
    Tap(2, kOnButton);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiToggleTest, SettingFromCodeCanStayQuiet) {
    toggle.SetIsOn(true, false);
    toggle.SetIsOn(true);  // no change, no event
    EXPECT_TRUE(changes.empty());
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace mivo
