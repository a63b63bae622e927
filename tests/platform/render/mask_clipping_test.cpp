/*
 * Tests cutting meshes against rectangular masks, first on bare meshes and then through renderers
 * in a scene. ClipInsideMasks keeps what the masks cover and ClipOutsideMasks keeps the rest, so
 * the two areas must add up to the original. DisjointRects turns overlapping masks into separate
 * rectangles that cover the same ground once. The scene tests measure drawn area or list the
 * pictures drawn, to show how a renderer's mask setting, the mask's layer and its enabled state
 * decide what appears.
 */
#include "platform/render/mask_clipping.h"

#include <gtest/gtest.h>

#include "platform/render/line_mesh.h"
#include "platform/render/sprite_mask.h"
#include "render_test_scene.h"

namespace mivo {
namespace {

// A quad over `r` whose u runs with x and whose red runs with y, so a cut
// shows whether attributes were interpolated.
RenderMesh QuadOver(Rect r) {
    RenderMesh m;
    // Divides by the rectangle's width and height, so neither may be zero.
    auto v = [&](float x, float y) {
        return MeshVertex{{x, y}, {(x - r.Left()) / r.width, 0}, {(y - r.Bottom()) / r.height, 0, 0, 1}};
    };
    // The corners go round anticlockwise from the bottom left.
    m.AddQuad(v(r.Left(), r.Bottom()), v(r.Right(), r.Bottom()), v(r.Right(), r.Top()), v(r.Left(), r.Top()));
    return m;
}

// An empty mesh passes, so callers also check that something was left. The margin allows for
// rounding at the cut.
bool AllInside(const RenderMesh& m, Rect r) {
    for (const MeshVertex& v : m.vertices) {
        if (v.position.x < r.Left() - 1e-5f || v.position.x > r.Right() + 1e-5f || v.position.y < r.Bottom() - 1e-5f ||
            v.position.y > r.Top() + 1e-5f)
            return false;
    }
    return true;
}

// True when no triangle's centroid lies strictly inside `hole`.
bool NothingInside(const RenderMesh& m, Rect hole) {
    // Looks at centroids only and is used along with area checks, which also notice a triangle
    // that reaches partly into the hole.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 c = (m.vertices[m.indices[i]].position + m.vertices[m.indices[i + 1]].position +
                        m.vertices[m.indices[i + 2]].position) / 3;
        // Strict comparisons let a piece lie against the edge, and a hole without width or height
        // contains nothing.
        if (c.x > hole.Left() && c.x < hole.Right() && c.y > hole.Bottom() && c.y < hole.Top()) return false;
    }
    return true;
}

struct ClipCase {
    const char* what;
    Rect quad;
    std::vector<Rect> masks;
    // The part of the quad covered by at least one mask, however many masks lie on it.
    float insideArea;
};

TEST(MaskClipping, InsideAndOutsideSplitTheArea) {
    // The corner case keeps 0.5 * 0.5 = 0.25. The two overlapping masks cover 4 + 4 and share 1,
    // so they keep 7 rather than 8.
    const std::vector<ClipCase> cases{
        {"quad fully inside", {0, 0, 1, 1}, {{-1, -1, 3, 3}}, 1},
        {"quad fully outside", {0, 0, 1, 1}, {{2, 2, 1, 1}}, 0},
        {"right half masked", {0, 0, 1, 1}, {{0.5f, -1, 2, 3}}, 0.5f},
        {"corner", {0, 0, 2, 2}, {{1.5f, 1.5f, 1, 1}}, 0.25f},
        {"hole in the middle", {0, 0, 4, 4}, {{1, 1, 2, 1}}, 2},
        {"two overlapping masks count once", {0, 0, 4, 4}, {{0, 0, 2, 2}, {1, 1, 2, 2}}, 7},
        {"same mask twice", {0, 0, 4, 4}, {{0, 0, 1, 1}, {0, 0, 1, 1}}, 1},
        {"no mask", {0, 0, 1, 1}, {}, 0},
        {"empty mask", {0, 0, 1, 1}, {{0, 0, 0, 5}}, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderMesh quad = QuadOver(c.quad);
        const RenderMesh inside = ClipInsideMasks(quad, c.masks);
        const RenderMesh outside = ClipOutsideMasks(quad, c.masks);
        EXPECT_NEAR(inside.Area(), c.insideArea, 1e-4f);
        // Whatever the inside cut keeps must be missing here, with no gap and no double cover.
        EXPECT_NEAR(outside.Area(), quad.Area() - c.insideArea, 1e-4f);
        for (const Rect& m : c.masks) EXPECT_TRUE(NothingInside(outside, m));
    }
}

TEST(MaskClipping, QuadFullyInsideKeepsItsTriangles) {
    const RenderMesh quad = QuadOver({0, 0, 1, 1});
    const RenderMesh inside = ClipInsideMasks(quad, {{-1, -1, 3, 3}});
    // Six indices are the two original triangles, so a quad that needs no cut is not split
    // further.
    EXPECT_EQ(inside.indices.size(), 6u);
    EXPECT_TRUE(ClipOutsideMasks(quad, {{-1, -1, 3, 3}}).Empty());
    EXPECT_TRUE(ClipInsideMasks(quad, {{5, 5, 1, 1}}).Empty());
}

TEST(MaskClipping, CutInterpolatesTextureAndColour) {
    const RenderMesh quad = QuadOver({0, 0, 2, 2});
    const Rect mask{0.5f, 0.5f, 1, 1};
    const RenderMesh inside = ClipInsideMasks(quad, {mask});
    // Needed because both the containment check and the loop below would pass on an empty mesh.
    ASSERT_FALSE(inside.Empty());
    EXPECT_TRUE(AllInside(inside, mask));
    for (const MeshVertex& v : inside.vertices) {
        // The quad runs from 0 to 2, so u is x / 2 and red is y / 2 everywhere. A new corner at x
        // = 0.5 must have u = 0.25.
        EXPECT_NEAR(v.uv.x, v.position.x / 2, 1e-5f);
        EXPECT_NEAR(v.color.r, v.position.y / 2, 1e-5f);
    }
}

TEST(MaskClipping, KeepsTextureAndSizeHint) {
    RenderMesh quad = QuadOver({0, 0, 1, 1});
    quad.kind = TextureKind::Picture;
    quad.picture = "art/test/star";
    quad.pictureWorldSize = {1, 1};
    const RenderMesh clipped = ClipOutsideMasks(quad, {{0.5f, 0.5f, 1, 1}});
    EXPECT_EQ(clipped.kind, TextureKind::Picture);
    EXPECT_EQ(clipped.picture, "art/test/star");
    // A quarter of the quad is cut away, but the size still describes the whole picture and not
    // the part that is left.
    EXPECT_EQ(clipped.pictureWorldSize, (Vec2{1, 1}));
}

TEST(MaskClipping, TiledLineStripPartiallyMasked) {
    LineShape line;
    // A roof shape, so the mask's sides cut slanted quads and not just upright ones.
    line.points = {{-2, 0}, {0, 0.5f}, {2, 0}};
    line.startWidth = line.endWidth = 0.2f;
    line.textureMode = LineTextureMode::Tile;
    line.textureScale = 1.5f;
    RenderMesh strip;
    BuildLineMesh(line, strip);
    const Rect mask{-1, -1, 2, 2};
    const RenderMesh inside = ClipInsideMasks(strip, {mask});
    const RenderMesh outside = ClipOutsideMasks(strip, {mask});
    EXPECT_TRUE(AllInside(inside, mask));
    EXPECT_TRUE(NothingInside(outside, mask));
    EXPECT_NEAR(inside.Area() + outside.Area(), strip.Area(), 1e-4f);
    // Each half is about 1.03 long inside the mask, so the area is near 2 * 1.03 * 0.2 = 0.41,
    // well above the limit.
    EXPECT_GT(inside.Area(), 0.3f);  // about 2 units of a 0.2 wide line
    for (const RenderMesh* m : {&inside, &outside}) {
        for (const MeshVertex& v : m->vertices) {
            // New vertices lie between old ones, so their u must stay in the single repeat that
            // each tiled piece had.
            EXPECT_GE(v.uv.x, 0);
            EXPECT_LE(v.uv.x, 1);
        }
    }
}

TEST(MaskClipping, DisjointRectsCoverTheUnionOnce) {
    const std::vector<Rect> parts = DisjointRects({{0, 0, 2, 2}, {1, 1, 2, 2}, {5, 5, 1, 1}});
    float area = 0;
    for (const Rect& r : parts) area += r.width * r.height;
    // The first two rectangles share one square unit, which is counted once; the third stands
    // apart and adds 1.
    EXPECT_FLOAT_EQ(area, 4 + 4 - 1 + 1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Starting at i + 1 tests each pair once and never compares a rectangle with itself.
        for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].Overlaps(parts[j]));
    }
}

// Masks in a scene: which renderers they reach.
class SceneMasks : public RenderScene {
protected:
    SpriteMask& AddMask(Vec2 position, Vec2 size, const std::string& targetLayer = "") {
        GameObject& o = world.CreateObject("mask");
        o.GetTransform().SetPosition(position);
        SpriteMask& m = o.AddComponent<SpriteMask>();
        m.size = size;
        m.targetLayer = targetLayer;
        return m;
    }
    // Area covered by the items, in square world units.
    static float DrawnArea(const DrawList& list) {
        // Adds up triangles one by one, so ground covered by two items counts twice.
        float area = 0;
        for (const DrawItem& item : list.items) {
            for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3) {
                const DrawVertex& a = item.vertices[item.indices[i]];
                const DrawVertex& b = item.vertices[item.indices[i + 1]];
                const DrawVertex& c = item.vertices[item.indices[i + 2]];
                // Half the cross product of two sides; the absolute value makes the winding
                // irrelevant.
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
        }
        // The vertices are in pixels, and an area scales with the square of the pixels per unit.
        return area / (kPpu * kPpu);
    }
};

TEST_F(SceneMasks, InteractionDecidesWhatShows) {
    AddMask({0.5f, 0}, {1, 4});  // covers x 0..1 of the unit sprite at the origin... and beyond
    SpriteRenderer& sprite = AddSprite("a");
    // A renderer with the default setting ignores masks and shows its full unit of area.
    EXPECT_NEAR(DrawnArea(Build()), 1, 1e-4f);
    sprite.maskInteraction = MaskInteraction::VisibleInsideMask;
    // The sprite spans x from -0.5 to 0.5 and the mask starts at 0, so they share half the sprite.
    EXPECT_NEAR(DrawnArea(Build()), 0.5f, 1e-4f);
    sprite.maskInteraction = MaskInteraction::VisibleOutsideMask;
    EXPECT_NEAR(DrawnArea(Build()), 0.5f, 1e-4f);
}

TEST_F(SceneMasks, InsideWithoutAnyLiveMaskDrawsNothing) {
    SpriteMask& mask = AddMask({0, 0}, {4, 4});
    SpriteRenderer& inside = AddSprite("inside");
    inside.maskInteraction = MaskInteraction::VisibleInsideMask;
    SpriteRenderer& outside = AddSprite("outside");
    outside.maskInteraction = MaskInteraction::VisibleOutsideMask;
    // The mask covers both sprites completely, so the outside one is cut to nothing and leaves no
    // item at all.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"inside"}));
    mask.SetEnabled(false);
    // A disabled mask counts as no mask: there is no inside left to show, and the outside sprite
    // is whole again.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"outside"}));
}

TEST_F(SceneMasks, TargetLayerLimitsTheMask) {
    AddMask({0, 0}, {4, 4}, "Notes");
    SpriteRenderer& note = AddSprite("note");
    note.sortingLayer = "Notes";
    note.maskInteraction = MaskInteraction::VisibleOutsideMask;
    SpriteRenderer& cat = AddSprite("cat");
    cat.sortingLayer = "Cats";
    cat.maskInteraction = MaskInteraction::VisibleOutsideMask;
    // Both sprites lie under the mask, but it reaches only its own layer, so the note is cut away
    // and the cat stays.
    EXPECT_EQ(Pictures(Build()), (std::vector<std::string>{"cat"}));
}

TEST_F(SceneMasks, MaskFollowsItsTransformAndPivot) {
    SpriteMask& mask = AddMask({0, 0}, {1, 1});
    // With the pivot at the bottom left, the rectangle grows right and up from the object's
    // position instead of around it.
    mask.sprite.pivot = {0, 0};
    mask.GetTransform().SetLocalScale({2, 3});
    const Rect r = mask.WorldRect();
    EXPECT_FLOAT_EQ(r.Left(), 0);
    EXPECT_FLOAT_EQ(r.Bottom(), 0);
    // The unit size is multiplied by the scale on each axis separately.
    EXPECT_FLOAT_EQ(r.width, 2);
    EXPECT_FLOAT_EQ(r.height, 3);
}

}  // namespace
}  // namespace mivo
