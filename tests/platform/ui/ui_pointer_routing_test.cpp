// Who gets a pointer: the element it went down on keeps it for its whole life,
// a pointer that went down elsewhere never presses anything, and what the UI
// took is claimed in Input so the game leaves it alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace mivo {
namespace {

// A button at the canvas centre, 400 x 150 units: 200 x 75 pixels around kOnButton.
constexpr Vec2 kOffButton{270, 100};

class UiPointerRouting : public UiFixture {
protected:
    UiCanvas canvas{ui, "screen"};
    UiButton& button = AddButton(canvas, "play", {0, 0}, "Play");
    ClickCounter counter{button};
};

TEST_F(UiPointerRouting, TapOnAButtonClicksItOnceAndIsTheUis) {
    Down(1, kOnButton);
    EXPECT_TRUE(ui.OwnsPointer(1));
    EXPECT_TRUE(engine.GetInput().PointerClaimed(1));
    EXPECT_EQ(counter.clicks, 0) << "a click needs the release";
    Up(1, kOnButton);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(ui.OwnsPointer(1)) << "the frame of the release still sees it claimed";
    Step();
    EXPECT_FALSE(ui.OwnsPointer(1)) << "the claim ends with the pointer";
}

TEST_F(UiPointerRouting, TapAndReleaseInOneFrameClicks) {
    Step([](Input& in) {
        in.PointerDown(3, kOnButton);
        in.PointerUp(3, kOnButton);
    });
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(ui.OwnsPointer(3));
}

TEST_F(UiPointerRouting, PointerFromElsewhereNeverPressesAButton) {
    Down(1, kOffButton);
    EXPECT_FALSE(ui.OwnsPointer(1));
    Move(1, kOnButton);
    Up(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(button.Pressed());
}

TEST_F(UiPointerRouting, ReleaseOffTheButtonIsNoClickButStaysTheUis) {
    Down(1, kOnButton);
    Move(1, kOffButton);
    EXPECT_TRUE(ui.OwnsPointer(1)) << "moving off does not give the pointer to the game";
    Up(1, kOffButton);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(button.Pressed());
}

TEST_F(UiPointerRouting, LabelOverTheButtonPassesThePressToIt) {
    ASSERT_FALSE(button.Find("play/label")->raycastTarget);
    // The label is no pointer target: taps anywhere on it reach the button under it.
    Tap(1, kOnButton);
    Tap(2, kOnButton + Vec2{90, 30});
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(UiPointerRouting, NotInteractableButtonTakesThePointerButDoesNotClick) {
    button.interactable = false;
    Tap(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_TRUE(ui.OwnsPointer(1)) << "it still covers the field";
}

TEST_F(UiPointerRouting, GroupThatLetsPointersThroughClaimsNothing) {
    button.group.blocksPointers = false;
    Tap(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(ui.OwnsPointer(1));
}

TEST_F(UiPointerRouting, NotInteractableGroupStopsClicksBelowIt) {
    canvas.group.interactable = false;
    Tap(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(UiPointerRouting, InactiveButtonIsNotHit) {
    button.SetActive(false);
    Tap(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(ui.OwnsPointer(1));
}

TEST_F(UiPointerRouting, HigherCanvasTakesThePointerFirst) {
    UiCanvas popup(ui, "popup", 10);
    UiImage& blocker = popup.Add<UiImage>("dim", "", Color{0, 0, 0, 0.5f});
    blocker.rect = UiRectTransform::Stretch();
    UiButton& ok = AddButton(popup, "ok", {0, 0}, "OK");
    ClickCounter okClicks(ok);
    Tap(1, kOnButton);
    Tap(2, kOffButton);  // on the dimmed backdrop
    EXPECT_EQ(okClicks.clicks, 1);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_TRUE(ui.OwnsPointer(2)) << "the backdrop covers the field";

    popup.SetSortOrder(-10);  // now under the screen
    Tap(3, kOnButton);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UiPointerRouting, ButtonDeactivatedWhilePressedIsReleasedWithoutAClick) {
    Down(1, kOnButton);
    ASSERT_TRUE(button.Pressed());
    button.SetActive(false);
    Step();
    EXPECT_FALSE(button.Pressed());
    button.SetActive(true);
    Up(1, kOnButton);
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(UiPointerRouting, ClickMayDestroyItsOwnCanvas) {
    auto popup = std::make_unique<UiCanvas>(ui, "popup", 5);
    UiButton& close = AddButton(*popup, "close", {0, 0}, "Close");
    Subscription closing = close.OnClick.Subscribe([&popup] { popup.reset(); });
    Tap(1, kOnButton);
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(counter.clicks, 0) << "the screen under it got nothing";
    Tap(2, kOnButton);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(UiPointerRouting, TwoFingersPressTwoButtonsIndependently) {
    UiButton& other = AddButton(canvas, "other", {0, 500}, "Other");
    ClickCounter otherClicks(other);
    const Vec2 onOther = kOnButton + Px({0, 500});
    Down(1, kOnButton);
    Down(2, onOther);
    Up(2, onOther);
    Up(1, kOnButton);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(otherClicks.clicks, 1);
}

// A list that scrolls by drag, with a button in it: the drag takes the pointer
// from the button once it has moved far enough.
class DragRecorder : public UiImage {
public:
    using UiImage::UiImage;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const UiPointerEvent&) override { events.push_back("begin"); }
    void OnDrag(const UiPointerEvent& e) override {
        events.push_back("drag");
        moved += e.delta;
    }
    void OnEndDrag(const UiPointerEvent&) override { events.push_back("end"); }
    std::vector<std::string> events;
    Vec2 moved;
};

TEST_F(UiPointerRouting, DragBeyondTheThresholdCancelsThePressAndScrolls) {
    UiCanvas top(ui, "list", 1);
    DragRecorder& list = top.Add<DragRecorder>("list");
    list.rect = UiRectTransform::Stretch();
    UiButton& row = AddButton(list, "row", {0, 0}, "Row");
    ClickCounter rowClicks(row);

    Down(1, kOnButton);
    ASSERT_TRUE(row.Pressed());
    Move(1, kOnButton + Vec2{0, 5});  // 10 canvas units: below the threshold
    EXPECT_TRUE(list.events.empty());
    EXPECT_TRUE(row.Pressed());
    Move(1, kOnButton + Vec2{0, 30});  // 60 units
    EXPECT_FALSE(row.Pressed());
    Up(1, kOnButton + Vec2{0, 30});
    EXPECT_EQ(rowClicks.clicks, 0);
    EXPECT_EQ(list.events, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_NEAR(list.moved.y, 50, 0.01f) << "the delta of that move, in canvas units";

    Tap(2, kOnButton);  // a plain tap on the row still clicks
    EXPECT_EQ(rowClicks.clicks, 1);
}

TEST_F(UiPointerRouting, ClippedChildIsNotHitOutsideItsParent) {
    UiCanvas top(ui, "clip", 1);
    UiNode& window = top.Add<UiNode>("window");
    window.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {400, 40});  // thinner than the row
    window.clipChildren = true;
    UiButton& row = AddButton(window, "row", {0, 0}, "Row");
    ClickCounter rowClicks(row);
    Tap(1, kOnButton + Vec2{0, 30});  // on the row, outside the window
    Tap(2, kOnButton);
    EXPECT_EQ(rowClicks.clicks, 1);
    EXPECT_EQ(counter.clicks, 1) << "outside the window the button below was hit";
}

}  // namespace
}  // namespace mivo
