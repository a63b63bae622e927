// Keyboard and pad navigation: which keys the UI takes and when, focus order by
// direction and by Tab, pressing the focused element, the top canvas rule.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ui/ui_focus_navigation.h"
#include "ui_fixture.h"

namespace mivo {
namespace {

// A 2 x 2 grid of buttons and one wide button under it:
//    [a] [b]
//    [c] [d]
//    [  wide ]
class UiFocus : public UiFixture {
protected:
    // Declared before the button references because their initialisers add to it. The order in
    // which they are added, a, b, c, d, wide, is also the order the Tab test expects.
    UiCanvas canvas{ui, "menu"};
    // Offsets are from the canvas centre with y growing upwards, so a and b at +400 form the upper
    // row and c and d at +100 the one below.
    UiButton& a = AddButton(canvas, "a", {-250, 400});
    UiButton& b = AddButton(canvas, "b", {250, 400});
    UiButton& c = AddButton(canvas, "c", {-250, 100});
    UiButton& d = AddButton(canvas, "d", {250, 100});
    // At 900 units it spans x -450 to 450, the outer edges of the 400-unit columns centred on -250
    // and 250, so it lies straight below both of them.
    UiButton& wide = AddButton(canvas, "wide", {0, -200}, {}, {900, 150});

    // Gives nullptr while the ring is hidden, whatever Focused() holds then, so the tests compare
    // only a focus that the player can see.
    const UiNode* Focus() const { return ui.FocusRingShown() ? ui.Focused() : nullptr; }
};

TEST_F(UiFocus, FirstKeyShowsTheFocusTopLeftThenArrowsMove) {
    EXPECT_EQ(Focus(), nullptr);
    PressKey(Key::Down);
    EXPECT_EQ(Focus(), &a) << "the first key only shows the focus";
    struct Row {
        Key key;
        const UiNode* expected;
    };
    // The rows are one walk, each key starting from where the one before it left the focus. A
    // second Right on b finds nothing further and stays. Up from wide must land on c, although the
    // focus came down from d and both are equally far to either side.
    const Row rows[] = {
        {Key::Right, &b}, {Key::Right, &b}, {Key::Down, &d}, {Key::Down, &wide}, {Key::Up, &c},
        {Key::Up, &a},    {Key::Left, &a},  {Key::PadRight, &b}, {Key::PadDown, &d}, {Key::PadLeft, &c},
    };
    for (const Row& row : rows) {
        PressKey(row.key);
        EXPECT_EQ(Focus(), row.expected) << "after key " << static_cast<int>(row.key);
    }
}

TEST_F(UiFocus, TabGoesInTreeOrderAndWraps) {
    PressKey(Key::Tab);
    ASSERT_EQ(Focus(), &a);
    std::vector<const UiNode*> seen;
    // Starting on a, four presses reach wide and the fifth wraps round to a.
    for (int i = 0; i < 5; ++i) {
        PressKey(Key::Tab);
        seen.push_back(Focus());
    }
    EXPECT_EQ(seen, (std::vector<const UiNode*>{&b, &c, &d, &wide, &a}));
    // Shift goes down in a frame of its own and is not released, so it is still held when Tab
    // arrives. The focus is back on a here, so one step backwards wraps to wide.
    Step([](Input& in) { in.KeyDown(Key::Shift); });
    PressKey(Key::Tab);
    EXPECT_EQ(Focus(), &wide) << "Shift+Tab goes back";
}

TEST_F(UiFocus, EnterSpaceAndPadAPressTheFocusedButton) {
    ClickCounter clicks(b);
    PressKey(Key::Enter);
    EXPECT_EQ(clicks.clicks, 0) << "no focus shown yet: nothing to press";
    PressKey(Key::Right);  // shows a
    PressKey(Key::Right);  // b
    for (Key key : {Key::Enter, Key::Space, Key::PadA}) PressKey(key);
    EXPECT_EQ(clicks.clicks, 3);
}

TEST_F(UiFocus, NavigationKeysAreClaimedSoTheGameDoesNotSeeThem) {
    // Only the press is fed, with no release, so the key is still down while the claim is checked.
    Step([](Input& in) { in.KeyDown(Key::Right); });
    EXPECT_TRUE(engine.GetInput().KeyClaimed(Key::Right));
    EXPECT_FALSE(engine.GetInput().GameKeyHeld(Key::Right));
    // The claim is checked one frame after the frame that carries the release.
    Step([](Input& in) { in.KeyUp(Key::Right); });
    Step();
    EXPECT_FALSE(engine.GetInput().KeyClaimed(Key::Right)) << "the claim ends with the release";
}

TEST_F(UiFocus, WithoutANavigableCanvasKeysStayTheGames) {
    canvas.keyboardNavigation = false;  // a HUD during play
    Step([](Input& in) { in.KeyDown(Key::Right); });
    EXPECT_FALSE(engine.GetInput().KeyClaimed(Key::Right));
    EXPECT_TRUE(engine.GetInput().GameKeyHeld(Key::Right));
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(UiFocus, NothingFocusableLeavesTheKeys) {
    // The canvas still allows keyboard navigation, but with none of its buttons interactable it
    // does not count as a navigation canvas, and the key stays unclaimed.
    for (UiButton* button : {&a, &b, &c, &d, &wide}) button->interactable = false;
    Step([](Input& in) { in.KeyDown(Key::Left); });
    EXPECT_FALSE(engine.GetInput().KeyClaimed(Key::Left));
    EXPECT_EQ(ui.NavigationCanvas(), nullptr);
}

TEST_F(UiFocus, PopupOnTopTakesTheFocusAndGivesItBack) {
    PressKey(Key::Down);
    ASSERT_EQ(Focus(), &a);
    // Held by pointer so that the test can destroy the popup midway; order 10 puts it above the
    // menu.
    auto popup = std::make_unique<UiCanvas>(ui, "popup", 10);
    UiButton& ok = AddButton(*popup, "ok", {0, 0});
    EXPECT_EQ(ui.NavigationCanvas(), popup.get());
    PressKey(Key::Down);
    EXPECT_EQ(Focus(), &ok) << "the screen under the popup cannot be reached";
    // The menu's a and b lie higher on the screen than ok, yet Up must not leave the popup for
    // them.
    PressKey(Key::Up);
    EXPECT_EQ(Focus(), &ok);
    // Destroys ok along with its canvas, so the reference must not be used after this. The next
    // key has to find a focus in the menu again; which button gets it is left open.
    popup.reset();
    PressKey(Key::Down);
    EXPECT_EQ(ui.NavigationCanvas(), &canvas);
    EXPECT_NE(Focus(), nullptr);
}

TEST_F(UiFocus, PointerPressHidesTheRingAndKeysResumeFromThere) {
    PressKey(Key::Down);
    ASSERT_TRUE(ui.FocusRingShown());
    // The canvas centre is (540, 960), so d's centre is (790, 1060) in canvas units and (395, 530)
    // in pixels.
    Tap(1, Px({540 + 250, 960 + 100}));  // d
    EXPECT_FALSE(ui.FocusRingShown());
    // From d, Up would move to b if the ring were showing. With the ring hidden, the key is spent
    // on bringing it back.
    PressKey(Key::Up);
    EXPECT_EQ(Focus(), &d) << "the ring comes back on the element last pressed";
}

TEST_F(UiFocus, RingIsDrawnAroundTheFocusedElement) {
    DrawList before;
    // Built before any key is pressed, so the difference between the two lists is the ring alone:
    // four strips of four vertices make the 16 extra.
    ui.Build(before);
    PressKey(Key::Tab);
    DrawList after;
    ui.Build(after);
    // Four more flat strips, in the ring's colour, last.
    ASSERT_EQ(after.VertexCount(), before.VertexCount() + 16);
    // The last vertex of the last item belongs to the ring, so it is drawn over everything else.
    const DrawVertex& v = after.items.back().vertices.back();
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 0xD5);
}

// `from` and `expected` are indices into `rects`; an empty `expected` means that there is nowhere
// to go.
struct DirectionCase {
    const char* name;
    std::vector<Rect> rects;
    std::size_t from;
    UiMove move;
    std::optional<std::size_t> expected;
};

TEST(UiFocusNavigation, PicksTheNearestInLineBeforeANearerOneAside) {
    const DirectionCase cases[] = {
        {"straight right", {{0, 0, 10, 10}, {100, 0, 10, 10}, {300, 0, 10, 10}}, 0, UiMove::Right, 1},
        {"in line beats nearer diagonal", {{0, 0, 10, 10}, {60, 60, 10, 10}, {150, 0, 10, 10}}, 0, UiMove::Right, 2},
        {"nothing that way", {{0, 0, 10, 10}, {100, 0, 10, 10}}, 1, UiMove::Right, std::nullopt},
        {"up is +y", {{0, 0, 10, 10}, {0, 100, 10, 10}, {0, -100, 10, 10}}, 0, UiMove::Up, 1},
        {"down is -y", {{0, 0, 10, 10}, {0, 100, 10, 10}, {0, -100, 10, 10}}, 0, UiMove::Down, 2},
        {"beside is not beyond", {{0, 0, 10, 10}, {0, 0.2f, 10, 10}}, 0, UiMove::Up, std::nullopt},
        // Far in line beats near but steeply below: (130, -205) is 57 degrees off.
        {"the cone first", {{0, 0, 10, 10}, {130, -205, 10, 10}, {660, 0, 10, 10}}, 0, UiMove::Right, 2},
        {"outside the cone when nothing is in it", {{0, 0, 10, 10}, {130, -205, 10, 10}}, 0, UiMove::Right, 1},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(PickInDirection(c.rects, c.from, c.move), c.expected) << c.name;
    }
    // The top row is read first and y grows upwards, so y 900 wins. In the next check both are at
    // y 500 and the smaller x decides.
    EXPECT_EQ(FirstInReadingOrder({{100, 500, 10, 10}, {0, 500, 10, 10}, {0, 900, 10, 10}}), 2u);
    EXPECT_EQ(FirstInReadingOrder({{100, 500, 10, 10}, {0, 500, 10, 10}}), 1u);
    EXPECT_EQ(FirstInReadingOrder({}), std::nullopt);
}

}  // namespace
}  // namespace mivo
