// Where elements land on screens of three shapes, by the rectangles the layout
// computes, and how anchors, pivots, offsets and scales combine.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_canvas_scale.h"
#include "platform/ui/ui_rect_transform.h"
#include "ui_fixture.h"

namespace mivo {
namespace {

// A failure is reported at a line in this helper, so `what` is needed to tell which rectangle was
// wrong. The tolerance absorbs float rounding in the scaled shapes.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

struct ShapeCase {
    const char* name;
    ScreenSize screen;
    float pixelsPerUnit;
    Vec2 canvas;  // canvas units covering the screen
};

// min(width / 1080, height / 1920): the reference always fits, the long side grows.
const ShapeCase kShapes[] = {
    {"9:16", {540, 960}, 0.5f, {1080, 1920}},
    {"9:19.5", {540, 1170}, 0.5f, {1080, 2340}},
    {"3:4", {720, 960}, 0.5f, {1440, 1920}},
    {"9:16 large", {1080, 1920}, 1.0f, {1080, 1920}},
    {"9:19.5 large", {1080, 2340}, 1.0f, {1080, 2340}},
    {"3:4 tablet", {1536, 2048}, 1536.0f / 1440.0f, {1440, 1920}},
};

// The shape is not applied by the fixture, whose constructor sets 540 x 960. A test that needs its
// own screen sets it from the parameter.
class UiLayoutShapes : public UiFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(UiLayoutShapes, CanvasCoversTheScreenAtTheMinScale) {
    const ShapeCase& c = GetParam();
    // For 720 x 960 the ratios are 720 / 1080 = 0.67 and 960 / 1920 = 0.5. The smaller one is the
    // scale, and 720 / 0.5 gives a canvas 1440 units wide instead of 1080.
    const UiCanvasScale scale = UiCanvasScale::For(c.screen);
    EXPECT_NEAR(scale.pixelsPerUnit, c.pixelsPerUnit, 1e-4f);
    EXPECT_NEAR(scale.canvasSize.x, c.canvas.x, 0.05f);
    EXPECT_NEAR(scale.canvasSize.y, c.canvas.y, 0.05f);
}

TEST_P(UiLayoutShapes, ElementsFollowTheirAnchors) {
    const ShapeCase& c = GetParam();
    // Replaces the fixture's size, which matches only the first shape, before anything is laid
    // out.
    engine.GetInput().SetScreenSize(c.screen);
    UiCanvas canvas(ui, "screen");
    const float W = c.canvas.x, H = c.canvas.y;

    UiNode& topBar = canvas.Add<UiNode>("top bar");
    topBar.rect = UiRectTransform::Row(1, 0, 200);
    UiNode& middle = canvas.Add<UiNode>("middle");
    middle.rect = UiRectTransform::At({0.5f, 0.5f}, {0, -300}, {480, 140});
    UiNode& corner = canvas.Add<UiNode>("corner");
    // With no pivot given, the pivot sits where the anchor does: here the element's bottom-left
    // corner goes to (40, 40), while the middle element above is placed by its centre.
    corner.rect = UiRectTransform::At({0, 0}, {40, 40}, {200, 100});
    UiNode& inset = canvas.Add<UiNode>("inset");
    inset.rect = UiRectTransform::Stretch(50);
    UiNode& topRight = canvas.Add<UiNode>("top right");
    // Placed by its top right corner, 30 units in from the canvas corner, so its left edge is at W
    // - 30 - 120 = W - 150.
    topRight.rect = UiRectTransform::At({1, 1}, {-30, -30}, {120, 120});
    // A child of the inset panel: its bottom half, 20 units in from its sides.
    UiNode& lowerHalf = inset.Add<UiNode>("lower half");
    lowerHalf.rect.anchorMin = {0, 0};
    lowerHalf.rect.anchorMax = {1, 0.5f};
    lowerHalf.rect.SetOffsets({20, 0}, {-20, 0});
    // No frame is run in this test, so the rectangles have to be computed by this call before they
    // are read.
    ui.Layout();

    ExpectRect(topBar.CanvasRect(), {0, H - 200, W, 200}, "top bar");
    ExpectRect(middle.CanvasRect(), {W / 2 - 240, H / 2 - 300 - 70, 480, 140}, "middle");
    ExpectRect(corner.CanvasRect(), {40, 40, 200, 100}, "corner");
    ExpectRect(inset.CanvasRect(), {50, 50, W - 100, H - 100}, "inset");
    ExpectRect(topRight.CanvasRect(), {W - 150, H - 150, 120, 120}, "top right");
    // The parent starts at (50, 50) and is W - 100 wide. Twenty more units on each side give x 70
    // and width W - 140; the upper anchor at 0.5 halves the height.
    ExpectRect(lowerHalf.CanvasRect(), {70, 50, W - 140, (H - 100) / 2}, "lower half");

    // On screen, in Input's pixels.
    const std::optional<Rect> shown = ui.ScreenRect(middle);
    ASSERT_TRUE(shown.has_value());
    const float k = c.pixelsPerUnit;
    // H / 2 - 370 is the 300-unit shift plus half the height of 140. For 720 x 960 the result is
    // (240, 295), 240 x 70 pixels.
    ExpectRect(*shown, {(W / 2 - 240) * k, (H / 2 - 370) * k, 480 * k, 140 * k}, "middle on screen");
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiLayoutShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "9:19.5 large" becomes "9_19_5_large".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ':' || ch == ' ' || ch == '.') ch = '_';
                             }
                             return name;
                         });

struct TransformCase {
    const char* name;
    UiRectTransform transform;
    Rect expected;  // inside a parent at (100, 200) of 400 x 300
};

// Changes the pivot and nothing else, so the rectangle moves: the anchor point stays at (300, 350)
// and a 100 x 50 element hung there by its top right corner starts at (200, 300).
UiRectTransform WithPivot(UiRectTransform t, Vec2 pivot) {
    t.pivot = pivot;
    return t;
}

// The parent spans x 100 to 500 and y 200 to 500. For the row, the top edge is 500 - 10 = 490 and
// the bottom 490 - 60 = 430, with 5 units off each side. In the last case 400 - 600 would be
// negative, so the size becomes 0 and the position the parent's centre.
const TransformCase kTransforms[] = {
    {"centred fixed size", UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 50}), {250, 325, 100, 50}},
    {"pivot at the top right corner", WithPivot(UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 50}), {1, 1}),
     {200, 300, 100, 50}},
    {"moved from the bottom left anchor", UiRectTransform::At({0, 0}, {10, 20}, {100, 50}), {110, 220, 100, 50}},
    {"stretched with insets", UiRectTransform::Stretch(25), {125, 225, 350, 250}},
    {"stretched with uneven offsets", UiRectTransform::StretchOffsets({10, 20}, {-30, -40}), {110, 220, 360, 240}},
    {"row at the top", UiRectTransform::Row(1, -10, 60, 5), {105, 430, 390, 60}},
    {"insets larger than the parent: empty at the middle", UiRectTransform::Stretch(300), {300, 350, 0, 0}},
};

// Resolve is a plain calculation on a parent rectangle, so no engine or canvas is set up.
class UiRectTransformTable : public ::testing::TestWithParam<TransformCase> {};

TEST_P(UiRectTransformTable, ResolvesInsideItsParent) {
    const TransformCase& c = GetParam();
    ExpectRect(c.transform.Resolve({100, 200, 400, 300}), c.expected, c.name);
}

// These cases get no name generator, so the case name passed to ExpectRect is what identifies a
// failure.
INSTANTIATE_TEST_SUITE_P(Transforms, UiRectTransformTable, ::testing::ValuesIn(kTransforms));

TEST_F(UiFixture, ScaleShrinksTheSubtreeAboutThePivot) {
    UiCanvas canvas(ui, "screen");
    UiNode& panel = canvas.Add<UiNode>("panel");
    panel.rect = UiRectTransform::At({0, 0}, {100, 100}, {400, 200}, {0, 0});
    panel.rect.scale = {0.5f, 0.5f};  // about its bottom-left corner (100, 100)
    UiNode& child = panel.Add<UiNode>("child");
    child.rect = UiRectTransform::At({1, 1}, {0, 0}, {100, 100}, {1, 1});  // its top right corner
    ui.Layout();

    // LayoutRect leaves the scale out and CanvasRect applies it, for the element's own scale as
    // well as its parent's.
    ExpectRect(panel.LayoutRect(), {100, 100, 400, 200}, "panel as laid out");
    ExpectRect(panel.CanvasRect(), {100, 100, 200, 100}, "panel as drawn");
    ExpectRect(child.LayoutRect(), {400, 200, 100, 100}, "child as laid out");
    // The child shrinks about the panel's pivot (100, 100), not its own: x is 100 + (400 - 100) *
    // 0.5 = 250 and y is 100 + (200 - 100) * 0.5 = 150.
    ExpectRect(child.CanvasRect(), {250, 150, 50, 50}, "child as drawn");
}

}  // namespace
}  // namespace mivo
