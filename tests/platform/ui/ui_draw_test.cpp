// What the UI draws, by the geometry it hands to the device: text broken into
// lines, sliced pictures, the three fills, clipping, tint and alpha.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/text_measurer.h"
#include "platform/ui/ui_text_layout.h"
#include "ui_fixture.h"

namespace mivo {
namespace {

// Without a device, widths are estimated: 0.6 of the height per code point, so
// at 10 pixels every character is 6 pixels wide.
std::vector<std::string> Lines(const std::string& text, float maxWidth) {
    std::vector<std::string> out;
    for (const UiTextLine& line : BreakTextLines(text, "f", 10, maxWidth, TextMeasurer::Active())) out.push_back(line.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(UiTextLayout, BreaksAtSpacesNewlinesAndBetweenCharactersOfLongWords) {
    struct Row {
        const char* name;
        std::string text;
        float width;
        Texts lines;
    };
    // Worked widths: "two cats" is 48 pixels and fits 60 but not 30. A width of 0 turns wrapping
    // off. 13 pixels hold two 6-pixel characters, and at 3 pixels a line still takes one
    // character, so breaking moves forward.
    const Row rows[] = {
        {"fits", "two cats", 60, {"two cats"}},
        {"breaks at the space", "two cats", 30, {"two", "cats"}},
        {"no wrap", "two cats and more", 0, {"two cats and more"}},
        {"newline always breaks", "one\ntwo", 600, {"one", "two"}},
        {"empty line kept", "one\n\ntwo", 600, {"one", "", "two"}},
        {"spaces between words collapse at a break", "aaa    bbb", 30, {"aaa", "bbb"}},
        {"long word split", "abcdefgh", 30, {"abcde", "fgh"}},
        // Five three-byte characters: never cut inside one.
        {"no spaces (CJK)", "\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB", 13,
         {"\xE7\x8C\xAB\xE7\x8C\xAB", "\xE7\x8C\xAB\xE7\x8C\xAB", "\xE7\x8C\xAB"}},
        {"narrower than one character", "ab", 3, {"a", "b"}},
    };
    for (const Row& row : rows) EXPECT_EQ(Lines(row.text, row.width), row.lines) << row.name;
}

class UiDrawTest : public UiFixture {
protected:
    DrawList Draw() {
        DrawList list;
        ui.Build(list);
        return list;
    }
    // Pixels covered by an item's triangles (y down), by the shoelace formula.
    static float Area(const DrawItem& item) {
        // Taking the absolute value per triangle makes the winding irrelevant, but overlapping
        // triangles are counted twice, so pieces that overlapped would raise the sum.
        float area = 0;
        for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3) {
            const DrawVertex& a = item.vertices[item.indices[i]];
            const DrawVertex& b = item.vertices[item.indices[i + 1]];
            const DrawVertex& c = item.vertices[item.indices[i + 2]];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
        return area;
    }
    // One unit is half a pixel in these tests: 400 units come out as 200 pixels.
    UiCanvas canvas{ui, "screen"};
};

TEST_F(UiDrawTest, SlicedPanelKeepsItsCornersAndStretchesItsMiddle) {
    // 400 x 200 units = 200 x 100 pixels, corners of 40 units = 20 pixels.
    UiImage& panel = canvas.Add<UiImage>("panel", "art/ui/rounded_rect");
    // The anchor and pivot at {0, 1} are the top-left corner with y up, so {100, -100} units means
    // 50 pixels right and 50 pixels down.
    panel.rect = UiRectTransform::At({0, 1}, {100, -100}, {400, 200}, {0, 1});
    panel.Sliced({40, 40, 40, 40}, {0.25f, 0.25f, 0.25f, 0.25f});
    const DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.indices.size(), 9u * 6) << "nine pieces";
    // The top-left corner: pixels 50..70 across, 50..70 down, the picture's first quarter.
    const DrawVertex& corner = item.vertices[0];
    EXPECT_FLOAT_EQ(corner.x, 50);
    EXPECT_FLOAT_EQ(corner.y, 50);
    // Vertex 2 is the corner opposite vertex 0 in the first piece: 50 + 20 = 70.
    EXPECT_FLOAT_EQ(item.vertices[2].x, 70);
    EXPECT_FLOAT_EQ(item.vertices[2].y, 70);
    EXPECT_FLOAT_EQ(item.vertices[2].u, 0.25f);
    EXPECT_FLOAT_EQ(item.vertices[2].v, 0.25f);
    // A 20-pixel corner shows 0.25 of the picture, so the whole picture would be 20 / 0.25 = 80
    // pixels wide.
    EXPECT_FLOAT_EQ(item.picturePixels.x, 80) << "the picture shows at four corners' size";
    EXPECT_FLOAT_EQ(Area(item), 200 * 100);
    EXPECT_TRUE(item.roundToTexels);
}

TEST_F(UiDrawTest, SlicedPanelSmallerThanItsCornersShrinksThem) {
    UiImage& pill = canvas.Add<UiImage>("pill", "art/ui/rounded_rect");
    pill.rect = UiRectTransform::At({0, 1}, {0, 0}, {400, 40}, {0, 1});  // 20 pixels high
    // Top and bottom corners ask for 40 + 40 units in a height of 40, so they must shrink to share
    // it, and the middle row has no height left: two rows of three pieces remain.
    pill.Sliced({40, 40, 40, 40}, {0.25f, 0.25f, 0.25f, 0.25f});
    const DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].indices.size(), 6u * 6) << "no middle row";
    EXPECT_FLOAT_EQ(Area(list.items[0]), 200 * 20);
}

// areaFraction is the expected share of the rectangle. In the cases below it differs from amount
// only where amount lies beyond 1: 3 covers the whole.
struct FillCase {
    const char* name;
    UiFillMethod method;
    UiFillOrigin origin;
    float amount;
    float areaFraction;
};

class UiFillTest : public UiDrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, CoversItsShareOfTheRectangle) {
    const FillCase& c = GetParam();
    UiImage& fill = canvas.Add<UiImage>("fill", "art/ui/circle");
    fill.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {400, 400});  // 200 x 200 pixels
    fill.Filled(c.method, c.origin, c.amount);
    const DrawList list = Draw();
    // Nothing filled means no item at all, not an item without triangles, so there is no items[0]
    // to measure.
    if (c.areaFraction == 0) {
        EXPECT_TRUE(list.items.empty());
        return;
    }
    ASSERT_EQ(list.items.size(), 1u);
    // Swept by angle, a square is not filled evenly except at eighths. At 0.6 the last 36 degrees
    // past the half cover about 3633 pixels where 0.1 of the area is 4000; the gap of 367 is under
    // the 400 allowed here.
    EXPECT_NEAR(Area(list.items[0]), 200 * 200 * c.areaFraction, 200 * 2) << c.name;  // within a pixel row
}

INSTANTIATE_TEST_SUITE_P(
    Fills, UiFillTest,
    ::testing::Values(FillCase{"horizontal", UiFillMethod::Horizontal, UiFillOrigin::Left, 0.3f, 0.3f},
                      FillCase{"vertical from the top", UiFillMethod::Vertical, UiFillOrigin::Top, 0.75f, 0.75f},
                      FillCase{"empty", UiFillMethod::Horizontal, UiFillOrigin::Right, 0, 0},
                      FillCase{"over full", UiFillMethod::Vertical, UiFillOrigin::Bottom, 3, 1},
                      FillCase{"radial quarter", UiFillMethod::Radial360, UiFillOrigin::Top, 0.25f, 0.25f},
                      FillCase{"radial one eighth (to a corner)", UiFillMethod::Radial360, UiFillOrigin::Top, 0.125f, 0.125f},
                      FillCase{"radial 0.6 from the left", UiFillMethod::Radial360, UiFillOrigin::Left, 0.6f, 0.6f},
                      FillCase{"radial full", UiFillMethod::Radial360, UiFillOrigin::Bottom, 1, 1}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "vertical from the top"
        // becomes "vertical_from_the_top". Names must stay distinct after this. The cast is needed
        // because isalnum is undefined for negative char values.
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(UiDrawTest, RadialFillSweepsClockwiseFromTheTop) {
    UiImage& timer = canvas.Add<UiImage>("timer", "");
    timer.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {400, 400});
    timer.Filled(UiFillMethod::Radial360, UiFillOrigin::Top, 0.25f);
    const DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    // A quarter clockwise from 12 o'clock is the upper right quarter: every
    // point right of the centre (270) and above it (480, y down).
    for (const DrawVertex& v : list.items[0].vertices) {
        // The 0.01 allows for rounding at points on the two centre lines. This checks only the
        // side of the sweep; the radial quarter case above checks its area.
        EXPECT_GE(v.x, 270 - 0.01f);
        EXPECT_LE(v.y, 480 + 0.01f);
    }
}

TEST_F(UiDrawTest, SlicedBarIsCutAtItsFillNotSqueezed) {
    UiImage& bar = canvas.Add<UiImage>("bar", "art/ui/rounded_rect");
    bar.rect = UiRectTransform::At({0, 1}, {0, 0}, {400, 80}, {0, 1});  // 200 x 40 pixels
    bar.Sliced({40, 40, 40, 40}, {0.25f, 0.25f, 0.25f, 0.25f});
    // The fill cuts at 100 of the 200 pixels and leaves the slices alone; scaling the bar to half
    // its width would put the left corner's edge at 10 instead of 20.
    bar.Filled(UiFillMethod::Horizontal, UiFillOrigin::Left, 0.5f);
    const DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(Area(list.items[0]), 100 * 40);
    // The left end keeps its corner piece: 20 pixels drawn from the picture's first quarter.
    EXPECT_FLOAT_EQ(list.items[0].vertices[1].x, 20);
    EXPECT_FLOAT_EQ(list.items[0].vertices[1].u, 0.25f);
}

TEST_F(UiDrawTest, ClipCutsChildrenAndTheirTextureAlike) {
    UiNode& window = canvas.Add<UiNode>("window");
    window.rect = UiRectTransform::At({0, 1}, {0, 0}, {200, 200}, {0, 1});  // pixels 0..100 across, 0..100 down
    window.clipChildren = true;
    UiImage& wide = window.Add<UiImage>("wide", "art/ui/circle");
    wide.rect = UiRectTransform::At({0, 1}, {0, 0}, {400, 200}, {0, 1});  // twice as wide as the window
    const DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    // The image is 200 x 100 pixels and the window 100 x 100, so its right half goes. The texture
    // coordinate must be cut at the same place; left at 1, the whole picture would be squeezed
    // into the window.
    EXPECT_FLOAT_EQ(Area(list.items[0]), 100 * 100);
    EXPECT_FLOAT_EQ(list.items[0].vertices[1].u, 0.5f) << "half the picture shows";
}

TEST_F(UiDrawTest, GroupAlphaMultipliesDownTheTree) {
    canvas.group.alpha = 0.5f;
    UiNode& panel = canvas.Add<UiNode>("panel");
    panel.group.alpha = 0.5f;
    UiImage& image = panel.Add<UiImage>("image", "", Color{1, 0, 0, 0.8f});
    image.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 100});
    DrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].vertices[0].a, 51);  // 0.8 * 0.5 * 0.5 = 0.2
    EXPECT_EQ(list.items[0].vertices[0].r, 255);
    panel.group.alpha = 0;
    EXPECT_TRUE(Draw().items.empty()) << "a transparent subtree draws nothing";
}

TEST_F(UiDrawTest, UiDoesNotJoinTheWorldsLastItem) {
    DrawList list;
    DrawItem& world = list.items.emplace_back();
    world.kind = TextureKind::None;
    UiImage& flat = canvas.Add<UiImage>("flat", "");
    flat.rect = UiRectTransform::Stretch();
    // Build appends to a list that already holds the world's item. That item must stay empty and
    // keep its flag, so UI vertices and settings go into a second one.
    ui.Build(list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].vertices.empty());
    EXPECT_FALSE(list.items[0].roundToTexels);
}

TEST_F(UiDrawTest, TextLinesAreAlignedInTheirBox) {
    // 10 characters at 40 units: 24 units each by the estimate = 240 units wide.
    UiText& text = canvas.Add<UiText>("label", "abcdefghij", 40);
    text.rect = UiRectTransform::At({0, 1}, {0, 0}, {1000, 200}, {0, 1});
    struct Row {
        UiTextAlign h;
        UiTextVerticalAlign v;
        float left, top;  // pixels, y down
    };
    // The box is 500 x 100 pixels and the text 120 x 20. Centred, that leaves (500 - 120) / 2 =
    // 190 and (100 - 20) / 2 = 40; at the far ends 500 - 120 = 380 and 100 - 20 = 80.
    const Row rows[] = {
        {UiTextAlign::Left, UiTextVerticalAlign::Top, 0, 0},
        {UiTextAlign::Center, UiTextVerticalAlign::Middle, 190, 40},
        {UiTextAlign::Right, UiTextVerticalAlign::Bottom, 380, 80},
    };
    for (const Row& row : rows) {
        text.alignment = row.h;
        text.verticalAlignment = row.v;
        const DrawList list = Draw();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items[0].kind, TextureKind::Text);
        EXPECT_EQ(list.items[0].text.pixelHeight, 20);
        EXPECT_FLOAT_EQ(list.items[0].vertices[0].x, row.left);
        EXPECT_FLOAT_EQ(list.items[0].vertices[0].y, row.top);
    }
}

TEST_F(UiDrawTest, ShrinkToFitLowersTheSizeUntilTheTextFits) {
    UiText& text = canvas.Add<UiText>("title", "a long song title", 100);
    text.rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {500, 120});
    // Wrapping would let the text fit by breaking into lines, so it is off to make the width
    // decide the size.
    text.wrap = false;
    text.shrinkToFit = true;
    ui.Layout();
    const UiText::Layout& layout = text.LayOut(ui.Scale().pixelsPerUnit, TextMeasurer::Active());
    // 17 characters at 0.6 of the size must fit 500 units: size <= 49.
    EXPECT_LE(layout.fontSize, 49.1f);
    EXPECT_GT(layout.fontSize, 40);
    // At 80 the text is 17 * 0.6 * 80 = 816 units wide and overflows its 500, yet the minimum
    // wins.
    text.minFontSize = 80;
    EXPECT_FLOAT_EQ(text.LayOut(ui.Scale().pixelsPerUnit, TextMeasurer::Active()).fontSize, 80) << "never below the minimum";
}

}  // namespace
}  // namespace mivo
