/*
 * Runs UiScrollView inside a real canvas, with pointer, key and wheel input sent through
 * WidgetBench, and checks which input moves the content, how far, and who gets the press.
 * ScrollBench supplies one view with a button in it; a test sends input, lets frames pass and
 * reads the offset. Canvas y grows upwards while the vertical offset grows down the content, so a
 * finger moving up by 300 gives an offset of +300. Passing false as the last argument of Drag
 * leaves the finger down, which keeps a fling out of the result until Up is called.
 */
#include "platform/ui/ui_scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui_widgets/widget_bench.h"

namespace mivo {
namespace {

// A view 800 x 1000 in the middle of the canvas (x 140..940, y 460..1460) over
// a content 4000 long with a button row near its top.
struct ScrollBench : WidgetBench {
    // The order of these two matters: members are built as declared, and the button is created
    // inside the content of the view.
    UiScrollView& view;
    UiButton& button;
    int clicks = 0;
    Subscription onClick;

    explicit ScrollBench(bool vertical = true, bool horizontal = false)
        : view(canvas.Add<UiScrollView>("view", vertical, horizontal)), button(view.Content().Add<UiButton>("row")) {
        view.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {800, 1000});
        view.SetContentSize({4000, 4000});
        // Hung from the top left of the content: x 140..740 and y 1210..1360 while the offset is
        // 0, well above kBare.
        button.rect = UiRectTransform::At({0, 1}, {0, -100}, {600, 150}, {0, 1});
        button.Add<UiImage>("face").rect = UiRectTransform::Stretch();
        // The handler captures this, so a bench must stay where it was built.
        onClick = button.OnClick.Subscribe([this] { ++clicks; });
        Frame();
    }
    // A point of the view's bare area, below the button.
    static constexpr Vec2 kBare{540, 900};
    // Worked out on each call, because the button moves along with the content.
    Vec2 ButtonCentre() const { return Centre(button.CanvasRect()); }
};

TEST(UiScrollView, TheContentStaysUnderTheFinger) {
    struct Case {
        bool vertical;
        Vec2 fingerMove;
        Vec2 expectedOffset;
    };
    const Case cases[] = {
        {true, {0, 300}, {0, 300}},     // finger up: later content
        {true, {120, 250}, {0, 250}},   // sideways moves do not scroll a vertical view
        {false, {-400, 0}, {400, 0}},   // finger left: content further right
        {false, {-300, 90}, {300, 0}},
    };
    for (const Case& c : cases) {
        // Exactly one axis is on, so the part of a move along the other one has to come out as 0.
        ScrollBench b(c.vertical, !c.vertical);
        b.Drag(ScrollBench::kBare, ScrollBench::kBare + c.fingerMove, 6, false);
        // The full distance is expected although a drag must pass a threshold first, so the units
        // spent reaching it are not lost.
        EXPECT_NEAR(b.view.Offset().x, c.expectedOffset.x, 0.01f);
        EXPECT_NEAR(b.view.Offset().y, c.expectedOffset.y, 0.01f);
        EXPECT_TRUE(b.ui.OwnsPointer(0)) << "the drag is the UI's, never the cats'";
    }
}

TEST(UiScrollView, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
    struct Case {
        float move;
        int clicks;
        bool scrolls;
    };
    // Past the threshold the view takes the pointer; a tap that wobbles less is a click.
    const Case cases[] = {{200, 0, true}, {UiNode::kDragThreshold * 0.5f, 1, false}};
    for (const Case& c : cases) {
        ScrollBench b;
        // Taken once before the drag. The finger path must not follow the button, which shifts as
        // the view scrolls.
        const Vec2 start = b.ButtonCentre();
        b.Drag(start, start + Vec2{0, c.move}, 8, false);
        const float expected = c.scrolls ? c.move : 0.0f;
        EXPECT_NEAR(b.view.Offset().y, expected, 0.01f) << c.move << ": the content stays under the finger";
        // The click is decided by the release, so the count is checked only after it.
        b.Up(start + Vec2{0, c.move});
        EXPECT_EQ(b.clicks, c.clicks) << c.move;
    }
}

TEST(UiScrollView, AFlingCoastsInRealTimeAndAPressStopsIt) {
    ScrollBench b;
    b.engine.GetTime().SetTimeScale(0);  // a paused game: the UI still moves
    b.Drag(ScrollBench::kBare, ScrollBench::kBare + Vec2{0, 300}, 5);
    const float released = b.view.Offset().y;
    b.Frames(20);
    const float coasted = b.view.Offset().y;
    EXPECT_GT(coasted, released + 100) << "it glides on after the finger left";
    b.Down(ScrollBench::kBare);
    // Read after the press, so movement up to and including that frame is not held against it.
    const float held = b.view.Offset().y;
    b.Frames(20);
    EXPECT_EQ(b.view.Offset().y, held) << "a finger on a gliding list holds it";
    b.Up(ScrollBench::kBare);
}

TEST(UiScrollView, PastTheTopElasticSpringsBackAndClampedStops) {
    for (ScrollOverscroll mode : {ScrollOverscroll::Elastic, ScrollOverscroll::Clamped}) {
        ScrollBench b;
        b.view.SetOverscroll(mode);
        b.Drag(ScrollBench::kBare, ScrollBench::kBare + Vec2{0, -400}, 6, false);
        if (mode == ScrollOverscroll::Elastic) {
            // The two bounds say that it stretches visibly, but by less than the 400 the finger
            // moved.
            EXPECT_LT(b.view.Offset().y, -50.0f);
            EXPECT_GT(b.view.Offset().y, -400.0f);
        } else {
            EXPECT_EQ(b.view.Offset().y, 0.0f);
        }
        b.Frames(10);  // the finger rests
        b.Up(ScrollBench::kBare + Vec2{0, -400});
        b.Frames(90);
        EXPECT_EQ(b.view.Offset().y, 0.0f);
        EXPECT_FALSE(b.view.IsScrolling());
    }
}

TEST(UiScrollView, ContentOutsideTheViewIsNeitherHitNorPressed) {
    ScrollBench b;
    b.view.SetOffset({0, 600});  // the button is scrolled out above the view
    b.Frame();
    const Rect r = b.button.CanvasRect();
    // The rect's y is its lower edge: 1210 + 600 = 1810, above the view's top at 1460. The centre,
    // at 1885, is still on the canvas, so the tap is a real one that the view has to keep from the
    // button.
    ASSERT_GT(r.y, 1460.0f) << "the button lies above the view";
    b.Tap(Centre(r));
    EXPECT_EQ(b.clicks, 0);
}

TEST(UiScrollView, OnScrolledTellsEveryMove) {
    ScrollBench b;
    int told = 0;
    Vec2 last;
    Subscription s = b.view.OnScrolled.Subscribe([&](Vec2 offset) {
        ++told;
        last = offset;
    });
    b.view.ScrollTo({0, 1000}, 0.2f);
    b.Frames(15);
    // A lower bound, so the test does not hang on the exact number of frames the glide takes.
    EXPECT_GE(told, 10);
    // The last event must carry the target itself, not a value just short of it.
    EXPECT_EQ(last, (Vec2{0, 1000}));
    const int before = told;
    b.Frames(5);
    EXPECT_EQ(told, before) << "no news while it rests";
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiScrollView, TheFocusRingMovingDownAColumnOfButtonsScrollsEachIntoSight) {
    WidgetBench b;
    UiScrollView& view = b.canvas.Add<UiScrollView>("view");
    view.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {800, 1000});
    const int count = 12;
    // Twelve rows of 160 make 1920, so a view of 1000 can scroll by 920.
    view.SetContentLength(160.0f * count);
    std::vector<UiButton*> buttons;
    for (int i = 0; i < count; ++i) {
        UiButton& button = view.Content().Add<UiButton>("button " + std::to_string(i));
        // Rows are 160 apart but 150 high, which leaves a gap of 10 below each one.
        button.rect = UiRectTransform::Row(1, -160.0f * static_cast<float>(i), 150);
        button.Add<UiImage>("face").rect = UiRectTransform::Stretch();
        buttons.push_back(&button);
    }
    b.Frame();
    b.ui.SetFocus(buttons[0], true);
    // The view itself stays put while its content scrolls, so reading its rect once is enough.
    const Rect frame = view.CanvasRect();
    for (int i = 1; i < count; ++i) {
        b.Press(Key::Down);
        ASSERT_EQ(b.ui.Focused(), buttons[static_cast<std::size_t>(i)]) << i;
        // Gives the scroll time to finish; a rect read sooner would show the button on its way.
        b.Frames(12);
        const Rect r = buttons[static_cast<std::size_t>(i)]->CanvasRect();
        // y is the lower edge, so this checks the bottom of the view and the next line its top.
        EXPECT_GE(r.y, frame.y - 0.5f) << "button " << i << " shows whole";
        EXPECT_LE(r.y + r.height, frame.y + frame.height + 0.5f) << "button " << i;
    }
    // The last button ends at 11 * 160 + 150 = 1910, 10 short of the content's end. A scroll that
    // just shows it may stop at 910 of 920, hence 10 plus the usual 0.5.
    EXPECT_NEAR(view.Offset().y, view.MaxOffset().y, 10.5f) << "the last button brought the end into sight";
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiScrollView, WithScrollingOffFingersDoNotMoveItButCodeDoes) {
    ScrollBench b;
    b.view.scrollEnabled = false;
    b.Drag(ScrollBench::kBare, ScrollBench::kBare + Vec2{0, 300}, 6);
    // Frames after the release would reveal a fling that was recorded while scrolling was off.
    b.Frames(30);
    EXPECT_EQ(b.view.Offset().y, 0.0f);
    b.view.SetOffset({0, 500});
    EXPECT_EQ(b.view.Offset().y, 500.0f);
    b.view.scrollEnabled = true;
    b.Drag(ScrollBench::kBare, ScrollBench::kBare + Vec2{0, 100}, 4, false);
    // Counts on from the offset set by code: 500 + 100.
    EXPECT_NEAR(b.view.Offset().y, 600.0f, 0.01f);
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiScrollView, TheWheelGlidesTheInnermostViewUnderTheMouse) {
    ScrollBench b;
    // A small view inside the content, at its top right (x 640..940, y 860..1160), clear of kBare.
    UiScrollView& inner = b.view.Content().Add<UiScrollView>("inner");
    // With the outer offset at 0 its centre is (790, 1010), and its left edge at 640 keeps it
    // clear of kBare at x 540.
    inner.rect = UiRectTransform::At({1, 1}, {0, -300}, {300, 300}, {1, 1});
    inner.SetContentLength(2000);
    b.Frame();
    // Sends the notches in a single frame, then waits for the glide to end so that each check sees
    // a resting offset. Calls build on each other: two steps down and one back leave one.
    const auto wheel = [&](Vec2 at, float notches) {
        b.Frame([&](Input& in) {
            in.MouseAt(WidgetBench::Screen(at));
            in.Wheel({0, notches});
        });
        b.Frames(12);
    };
    wheel(ScrollBench::kBare, -2);  // two notches towards the player: further down
    EXPECT_NEAR(b.view.Offset().y, 2 * UiScrollView::kWheelStep, 0.01f);
    wheel(ScrollBench::kBare, 1);
    EXPECT_NEAR(b.view.Offset().y, UiScrollView::kWheelStep, 0.01f);
    // Only one step is left above, so four of the five notches have nowhere to go.
    wheel(ScrollBench::kBare, 5);
    EXPECT_EQ(b.view.Offset().y, 0.0f) << "not past the start";
    // Over the inner view only the inner one moves.
    wheel(Centre(inner.CanvasRect()), -1);
    EXPECT_NEAR(inner.Offset().y, UiScrollView::kWheelStep, 0.01f);
    EXPECT_EQ(b.view.Offset().y, 0.0f);
    // Outside both, nothing moves.
    wheel({540, 200}, -3);
    // y 200 is below the outer view's lower edge at 460, and both views keep the offsets they had.
    EXPECT_EQ(b.view.Offset().y, 0.0f);
    EXPECT_NEAR(inner.Offset().y, UiScrollView::kWheelStep, 0.01f);
}

}  // namespace
}  // namespace mivo
