/*
 * Drives a drop-down through simulated taps, keys and frames, and checks its value, label, focus,
 * notifications and the place of its list. DropdownBench puts the field over a full-screen button
 * and records both the values reported and the clicks that reach that button. The list lives on a
 * canvas of its own, reached through ListCanvas(), so tests open it first and run a frame before
 * they read the rectangles of its options.
 */
#include "platform/ui/ui_dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui_widgets/widget_bench.h"

namespace mivo {
namespace {

// A drop-down 500 x 110 whose middle is at (540, y), over a button that fills the
// screen (so a tap outside the list lands on something that could be pressed).
struct DropdownBench : WidgetBench {
    UiButton& under;
    UiDropdown& dropdown;
    std::vector<int> told;
    int underClicks = 0;
    Subscription s1, s2;

    // `under` is declared before `dropdown`, so it is added to the canvas first whatever the order
    // written here. The handlers below capture `this`, so a bench must stay where it was built.
    explicit DropdownBench(float y = 1400)
        : under(canvas.Add<UiButton>("under")), dropdown(canvas.Add<UiDropdown>("theme")) {
        under.rect = UiRectTransform::Stretch();
        dropdown.rect = UiRectTransform::At({0, 0}, {540, y}, {500, 110});
        // The options are set before the subscription, so `told` holds only what is reported after
        // the set-up.
        dropdown.SetOptions(std::vector<std::string>{"Candy", "Night", "Mint", "Peach"});
        s1 = dropdown.OnValueChanged.Subscribe([this](int i) { told.push_back(i); });
        s2 = under.OnClick.Subscribe([this] { ++underClicks; });
        Frame();
    }
    Vec2 Field() const { return Centre(dropdown.CanvasRect()); }
    // Option nodes are found by index, not by their text: "option 2" is the node for "Mint". The
    // result is null when there is no list canvas.
    UiNode* Option(int i) const {
        return dropdown.ListCanvas() ? dropdown.ListCanvas()->Find("option " + std::to_string(i)) : nullptr;
    }
};

TEST(UiDropdown, AClickOpensTheListOverEverythingAndAnOptionChoosesIt) {
    DropdownBench b;
    EXPECT_EQ(b.dropdown.Value(), 0);
    EXPECT_EQ(b.dropdown.label->text, "Candy");
    b.Tap(b.Field());
    ASSERT_TRUE(b.dropdown.IsOpen());
    EXPECT_GT(b.dropdown.ListCanvas()->SortOrder(), b.canvas.SortOrder());
    // The options need a layout pass before their rectangles can be tapped.
    b.Frame();
    UiNode* mint = b.Option(2);
    ASSERT_NE(mint, nullptr);
    EXPECT_TRUE(b.ui.IsVisible(*mint));
    b.Tap(Centre(mint->CanvasRect()));
    EXPECT_FALSE(b.dropdown.IsOpen());
    EXPECT_EQ(b.dropdown.Value(), 2);
    EXPECT_EQ(b.dropdown.label->text, "Mint");
    EXPECT_EQ(b.told, std::vector<int>{2});
    EXPECT_EQ(b.underClicks, 0);
}

TEST(UiDropdown, ATapOutsideOrTheBackKeyClosesWithoutChoosing) {
    for (bool byBack : {false, true}) {
        DropdownBench b;
        b.Tap(b.Field());
        ASSERT_TRUE(b.dropdown.IsOpen());
        if (byBack) {
            b.Frame([](Input& in) { in.KeyDown(Key::Back); });
            EXPECT_TRUE(b.In().KeyClaimed(Key::Back)) << "the game's back handler must not also see it";
            EXPECT_FALSE(b.In().BackPressed());
        } else {
            // This point is on `under` but outside the field, which spans x 290..790 and y
            // 1345..1455, so a tap that leaked through would raise underClicks.
            b.Tap({100, 100});
        }
        EXPECT_FALSE(b.dropdown.IsOpen());
        EXPECT_EQ(b.dropdown.Value(), 0);
        EXPECT_TRUE(b.told.empty());
        EXPECT_EQ(b.underClicks, 0) << "the tap that closes the list presses nothing under it";
    }
}

TEST(UiDropdown, KeysOpenMoveAndChoose) {
    DropdownBench b;
    b.ui.SetFocus(&b.dropdown, true);
    b.Press(Key::Enter);
    ASSERT_TRUE(b.dropdown.IsOpen());
    b.Frame();
    EXPECT_EQ(b.ui.Focused(), b.Option(0)) << "the focus starts on the chosen option";
    // Focus starts on option 0, the current value, so two presses of Down reach option 2.
    b.Press(Key::Down);
    b.Press(Key::Down);
    EXPECT_EQ(b.ui.Focused(), b.Option(2));
    b.Press(Key::Enter);
    EXPECT_FALSE(b.dropdown.IsOpen());
    EXPECT_EQ(b.dropdown.Value(), 2);
    EXPECT_EQ(b.ui.Focused(), &b.dropdown) << "the focus comes back to the field";
}

TEST(UiDropdown, NearTheBottomTheListOpensAbove) {
    for (float y : {1400.0f, 200.0f}) {
        DropdownBench b(y);
        b.Tap(b.Field());
        b.Frame();
        ASSERT_TRUE(b.dropdown.IsOpen());
        const Rect field = b.dropdown.CanvasRect();
        const Rect option = b.Option(0)->CanvasRect();
        // The field's middle is at 1400 or 200. At 200 its lower edge is at 145, which leaves
        // little room below, so the list must go above.
        if (y > 1000) {
            EXPECT_LT(option.y, field.y) << "below the field";
        } else {
            EXPECT_GT(option.y, field.y + field.height - 1) << "above the field";
        }
    }
}

TEST(UiDropdown, TheListClosesWhenTheFieldGoesAway) {
    DropdownBench b;
    b.Tap(b.Field());
    ASSERT_TRUE(b.dropdown.IsOpen());
    // Nothing taps or presses a key here: deactivating the field and running one frame is enough
    // to close the list.
    b.dropdown.SetActive(false);
    b.Frame();
    EXPECT_FALSE(b.dropdown.IsOpen());
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiDropdown, ALongListIsShortenedToTheScreenAndTheKeysScrollItToTheLastOption) {
    DropdownBench b(1000);
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) many.push_back("Option " + std::to_string(i));
    b.dropdown.SetOptions(many);
    b.ui.SetFocus(&b.dropdown, true);
    // The choice is still 0 after the longer option list is set, so the keys start from the first
    // row.
    b.Press(Key::Enter);
    b.Frame();
    ASSERT_TRUE(b.dropdown.IsOpen());
    const Rect panel = b.dropdown.ListCanvas()->Find("panel")->CanvasRect();
    EXPECT_GE(panel.y, -0.5f) << "the list stays on the screen";
    EXPECT_LT(panel.height, 40 * b.dropdown.itemHeight) << "shortened: it scrolls";
    // From option 0, 39 steps land on option 39, the last of 40. The frames after them give the
    // list time to finish scrolling before the edges are compared.
    for (int i = 0; i < 39; ++i) b.Press(Key::Down);
    b.Frames(15);
    ASSERT_EQ(b.ui.Focused(), b.Option(39));
    const Rect last = b.Option(39)->CanvasRect();
    EXPECT_GE(last.y, panel.y - 0.5f) << "the last option scrolled into the list";
    EXPECT_LE(last.y + last.height, panel.y + panel.height + 0.5f);
    b.Press(Key::Enter);
    EXPECT_EQ(b.dropdown.Value(), 39);
    EXPECT_EQ(b.dropdown.label->text, "Option 39");
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

TEST(UiDropdown, AOneOptionListStillTakesItsMinimumHeight) {
    // With a single option, a minimum of 1 gives a panel one item high and a minimum of 2 gives
    // one two items high, plus the padding at both ends.
    for (int minimum : {1, 2}) {
        DropdownBench b;
        b.dropdown.minListItems = minimum;
        b.dropdown.SetOptions(std::vector<std::string>{"Only"});
        b.Tap(b.Field());
        b.Frame();
        ASSERT_TRUE(b.dropdown.IsOpen());
        const Rect panel = b.dropdown.ListCanvas()->Find("panel")->CanvasRect();
        EXPECT_NEAR(panel.height, b.dropdown.itemHeight * static_cast<float>(minimum) + 2 * b.dropdown.listPadding,
                    0.5f);
    }
}

}  // namespace
}  // namespace mivo
