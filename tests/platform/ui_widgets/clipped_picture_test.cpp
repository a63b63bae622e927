#include "platform/ui/ui_draw_context.h"

#include <gtest/gtest.h>

#include "platform/render/text_measurer.h"

namespace mivo {
namespace {

// Scroll views clip their rows at arbitrary fractions of a unit. The clipped
// corners' texture coordinates come from float arithmetic; a hair past 1 and the
// window's renderer refuses the whole draw item (every row of that picture
// vanishes for the frame).
TEST(UiDrawContextClipping, TextureCoordinatesOfAClippedPictureStayInsideThePicture) {
    DrawList list;
    const UiCanvasScale scale = UiCanvasScale::For({540, 960});
    UiDrawContext context(list, scale, 960, TextMeasurer::Active());
    int drawn = 0;
    for (int i = 0; i < 400; ++i) {
        const float x = 0.1f + 13.37f * static_cast<float>(i);
        const float y = 0.3f + 7.77f * static_cast<float>(i);
        const Rect rect{x, y, 97.3f + static_cast<float>(i % 7) * 0.1f, 61.7f};
        // Clipped on one side, then on the other, then not at all.
        for (const Rect& clip : {Rect{x + 10.01f, y - 5, 500, 500}, Rect{x - 5, y + 3.3f, 80.07f, 50.01f},
                                 Rect{x - 1, y - 1, 200, 200}}) {
            context.clip = clip;
            context.Picture("art/ui/rounded_rect", rect, {}, Color::White(), {64, 64});
            ++drawn;
        }
    }
    ASSERT_FALSE(list.items.empty());
    int vertices = 0;
    for (const DrawItem& item : list.items) {
        for (const DrawVertex& v : item.vertices) {
            ASSERT_GE(v.u, 0.0f);
            ASSERT_LE(v.u, 1.0f);
            ASSERT_GE(v.v, 0.0f);
            ASSERT_LE(v.v, 1.0f);
            ++vertices;
        }
    }
    EXPECT_EQ(vertices, drawn * 4);
}

}  // namespace
}  // namespace mivo
