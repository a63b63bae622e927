/*
 * Sends taps, drags and arrow keys to a UiSlider on a test canvas and compares its value with the
 * events it raised. SliderBench records every reported value in order, so a test can tell a silent
 * change from a reported one and spot duplicates.
 */
#include "platform/ui/ui_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui_widgets/widget_bench.h"

namespace mivo {
namespace {

// A slider 800 wide centred on the canvas: x 140..940 with a handle of 72, so the
// handle's centre travels x 176..904 (728 units).
struct SliderBench : WidgetBench {
    UiSlider& slider;
    std::vector<float> told;
    Subscription s;

    explicit SliderBench(SliderRange range = {0, 1}, float value = 0.5f)
        : slider(canvas.Add<UiSlider>("slider", range, value)) {
        slider.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {800, 90});
        // The handler captures this and fills told, so a bench must not be moved once it is built.
        s = slider.OnValueChanged.Subscribe([this](float v) { told.push_back(v); });
        Frame();
    }
    static Vec2 AtShare(float share) { return {176 + 728 * share, 960}; }
};

TEST(UiSlider, APressOnTheTrackMovesTheValueThere) {
    struct Case {
        float share;
        SliderRange range;
        float expected;
    };
    const Case cases[] = {
        {0.75f, {0, 1}, 0.75f},
        {0.0f, {0, 1}, 0.0f},
        {1.2f, {0, 1}, 1.0f},         // past the end: the end
        {0.33f, {0, 10, true}, 3.0f},  // whole numbers
        {0.5f, {-1, 1, false, 0.5f}, 0.0f},
    };
    for (const Case& c : cases) {
        // Starting at the maximum makes any other result a real change. That is why the check
        // below expects no event when the answer is the maximum and exactly one otherwise.
        SliderBench b(c.range, c.range.max);
        b.Tap(SliderBench::AtShare(c.share));
        EXPECT_NEAR(b.slider.Value(), c.expected, 1e-3f) << c.share;
        ASSERT_EQ(b.told.size(), c.expected == c.range.max ? 0u : 1u) << c.share;
    }
}

TEST(UiSlider, TheHandleFollowsADragFromWhereItWasHeld) {
    SliderBench b({0, 1}, 0.5f);
    const Vec2 handle = Centre(b.slider.handle->CanvasRect());
    ASSERT_NEAR(handle.x, 540, 0.5f);
    // Held 20 units right of its centre: no jump on the press.
    b.Down(handle + Vec2{20, 0});
    EXPECT_EQ(b.slider.Value(), 0.5f);
    EXPECT_TRUE(b.told.empty());
    // 182 of the 728 units of travel is a quarter, so 0.5 becomes 0.75. If the 20 units of grip
    // were counted too, it would be about 0.78.
    b.Move(handle + Vec2{20 + 182, 0});
    b.Up(handle + Vec2{20 + 182, 0});
    EXPECT_NEAR(b.slider.Value(), 0.75f, 1e-3f);
    // The handle is placed by a frame, so its rect is read after one.
    b.Frame();
    EXPECT_NEAR(Centre(b.slider.handle->CanvasRect()).x, 176 + 728 * 0.75f, 0.5f) << "the handle sits at the value";
}

TEST(UiSlider, LeftAndRightStepItWhileFocused) {
    SliderBench b({0, 10, true}, 4);
    b.ui.SetFocus(&b.slider, true);
    b.Press(Key::Right);
    b.Press(Key::Right);
    b.Press(Key::Left);
    EXPECT_EQ(b.slider.Value(), 5.0f);
    // One event per press, including the step back to a value already reported before.
    EXPECT_EQ((std::vector<float>{5, 6, 5}), b.told);
    EXPECT_TRUE(b.In().KeyClaimed(Key::Left) || !b.In().KeyHeld(Key::Left)) << "the arrow was the UI's";
}

TEST(UiSlider, SetValueFromCodeRaisesOnlyWhenAsked) {
    SliderBench b;
    b.slider.SetValue(0.2f, false);
    EXPECT_TRUE(b.told.empty());
    // The event is raised by default; passing false turns it off.
    b.slider.SetValue(0.3f);
    EXPECT_EQ(b.told, std::vector<float>{0.3f});
    b.slider.SetValue(0.3f);
    EXPECT_EQ(b.told.size(), 1u) << "no change, no event";
}

TEST(UiSlider, ANotInteractableSliderIgnoresPresses) {
    SliderBench b;
    b.slider.interactable = false;
    // On an active slider this tap would have set 0.9.
    b.Tap(SliderBench::AtShare(0.9f));
    EXPECT_EQ(b.slider.Value(), 0.5f);
    EXPECT_TRUE(b.told.empty());
}

}  // namespace
}  // namespace mivo
