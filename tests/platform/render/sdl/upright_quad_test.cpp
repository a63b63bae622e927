// Which quads the software renderer may copy with its blitter instead of
// rasterising them: upright, one colour, whole texels; anything else must keep
// going through the geometry path.
#include "platform/sdl/sdl_quad_blit.h"

#include <gtest/gtest.h>

#include <string>

namespace mivo {
namespace {

// Every corner is white, so alpha is the only part of the colour a case can vary. u and v are
// fractions of the picture, from 0 to 1.
DrawVertex At(float x, float y, float u, float v, std::uint8_t alpha = 255) { return {x, y, u, v, 255, 255, 255, alpha}; }

// The item comes in by value, so this marks a copy and hands it back; a case can wrap Quad(...)
// directly inside the table.
DrawItem RoundingToTexels(DrawItem item) {
    item.roundToTexels = true;
    return item;
}

// A quad as RenderMesh::AddQuad writes it.
DrawItem Quad(DrawVertex a, DrawVertex b, DrawVertex c, DrawVertex d) {
    DrawItem item;
    item.kind = TextureKind::Picture;
    item.vertices = {a, b, c, d};
    // Both triangles share the diagonal from a to c, so together they cover the quad once when the
    // corners are given in order around it.
    item.indices = {0, 1, 2, 0, 2, 3};
    return item;
}

// The source, target and flip are compared only when upright is true, so refused cases leave them
// empty.
struct QuadCase {
    const char* name;
    DrawItem item;
    bool upright;
    SDL_Rect source;
    SDL_FRect target;
    int flip;
};

class UprightQuad : public testing::TestWithParam<QuadCase> {};

// The picture is taken as 64 by 32 texels, which turns fractions into the whole texels of the
// table: u from 0.25 to 0.5 is 16 to 32, and v from 0.5 to 1 is also 16 to 32. The verdict is
// asserted first, because the blit means something only after a true answer.
TEST_P(UprightQuad, IsCopiedOnlyWhenTheBlitterDrawsItTheSame) {
    const QuadCase& c = GetParam();
    QuadBlit blit;
    ASSERT_EQ(AsUprightQuad(c.item, 0, 64, 32, blit), c.upright) << c.name;
    if (!c.upright) return;
    EXPECT_EQ(blit.source.x, c.source.x);
    EXPECT_EQ(blit.source.y, c.source.y);
    EXPECT_EQ(blit.source.w, c.source.w);
    EXPECT_EQ(blit.source.h, c.source.h);
    EXPECT_FLOAT_EQ(blit.target.x, c.target.x);
    EXPECT_FLOAT_EQ(blit.target.y, c.target.y);
    EXPECT_FLOAT_EQ(blit.target.w, c.target.w);
    EXPECT_FLOAT_EQ(blit.target.h, c.target.h);
    EXPECT_EQ(static_cast<int>(blit.flip), c.flip);
}

// In the piece rounded to nothing, 0.11 * 64 = 7.04 and 0.115 * 64 = 7.36 both round to texel 7,
// so no width is left to copy. The same uneven part, 0.1 to 0.6, appears with and without
// rounding, which shows that the flag alone changes the answer. Names become test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UprightQuad,
    testing::Values(
        QuadCase{"WholePicture",
                 Quad(At(10, 20, 0, 0), At(110, 20, 1, 0), At(110, 70, 1, 1), At(10, 70, 0, 1)),
                 true, {0, 0, 64, 32}, {10, 20, 100, 50}, SDL_FLIP_NONE},
        QuadCase{"OtherWindingSameRectangle",
                 Quad(At(10, 20, 0, 0), At(10, 70, 0, 1), At(110, 70, 1, 1), At(110, 20, 1, 0)),
                 true, {0, 0, 64, 32}, {10, 20, 100, 50}, SDL_FLIP_NONE},
        QuadCase{"MirroredSideways",
                 Quad(At(10, 20, 1, 0), At(110, 20, 0, 0), At(110, 70, 0, 1), At(10, 70, 1, 1)),
                 true, {0, 0, 64, 32}, {10, 20, 100, 50}, SDL_FLIP_HORIZONTAL},
        QuadCase{"UpsideDown",
                 Quad(At(10, 20, 0, 1), At(110, 20, 1, 1), At(110, 70, 1, 0), At(10, 70, 0, 0)),
                 true, {0, 0, 64, 32}, {10, 20, 100, 50}, SDL_FLIP_VERTICAL},
        QuadCase{"WholeTexelPart",
                 Quad(At(0, 0, 0.25f, 0.5f), At(8, 0, 0.5f, 0.5f), At(8, 4, 0.5f, 1), At(0, 4, 0.25f, 1)),
                 true, {16, 16, 16, 16}, {0, 0, 8, 4}, SDL_FLIP_NONE},
        QuadCase{"Turned", Quad(At(50, 0, 0, 0), At(100, 50, 1, 0), At(50, 100, 1, 1), At(0, 50, 0, 1)), false, {}, {}, 0},
        QuadCase{"TexturePinnedToTheWrongCorners",
                 Quad(At(10, 20, 0, 0), At(110, 20, 0, 1), At(110, 70, 1, 1), At(10, 70, 1, 0)), false, {}, {}, 0},
        QuadCase{"PartBetweenTexels",
                 Quad(At(0, 0, 0.1f, 0), At(8, 0, 0.6f, 0), At(8, 4, 0.6f, 1), At(0, 4, 0.1f, 1)), false, {}, {}, 0},
        // 0.1 * 64 = 6.4 and 0.6 * 64 = 38.4 texels: an interface piece copies texels 6 to 38.
        QuadCase{"PartBetweenTexelsOfAnInterfacePiece",
                 RoundingToTexels(Quad(At(0, 0, 0.1f, 0), At(8, 0, 0.6f, 0), At(8, 4, 0.6f, 1), At(0, 4, 0.1f, 1))),
                 true, {6, 0, 32, 32}, {0, 0, 8, 4}, SDL_FLIP_NONE},
        QuadCase{"InterfacePieceRoundedToNoTexelAtAll",
                 RoundingToTexels(Quad(At(0, 0, 0.11f, 0), At(8, 0, 0.115f, 0), At(8, 4, 0.115f, 1), At(0, 4, 0.11f, 1))),
                 false, {}, {}, 0},
        QuadCase{"FadingCorner",
                 Quad(At(10, 20, 0, 0), At(110, 20, 1, 0), At(110, 70, 1, 1), At(10, 70, 0, 1, 10)), false, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The four corners alone would pass as an upright quad, so only the index check can refuse these.
// Triangles 0, 1, 2 and 1, 2, 3 share the right-hand edge instead of a diagonal: they overlap on
// the right and leave the wedge at the left edge uncovered.
TEST(UprightQuadIndices, TwoTrianglesThatAreNotOneQuadAreLeftToTheGeometryPath) {
    DrawItem item = Quad(At(0, 0, 0, 0), At(10, 0, 1, 0), At(10, 10, 1, 1), At(0, 10, 0, 1));
    item.indices = {0, 1, 2, 1, 2, 3};
    QuadBlit blit;
    EXPECT_FALSE(AsUprightQuad(item, 0, 64, 32, blit));
    item.indices = {0, 1, 2};
    EXPECT_FALSE(AsUprightQuad(item, 0, 64, 32, blit)) << "a lone triangle";
}

}  // namespace
}  // namespace mivo
