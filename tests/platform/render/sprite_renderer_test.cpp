/*
 * Checks the geometry that sprites and texts hand to the renderer, without drawing anything. A
 * test adds a component to the scene, sets its fields and has Meshes build it through BuildMeshes
 * with the scene's camera. It then looks at bounds, vertex counts and the texture coordinates
 * found at chosen world positions. World y grows upwards while texture v grows downwards from the
 * picture's top, so expected v values run opposite to y.
 */
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "platform/render/text_measurer.h"
#include "platform/render/text_renderer.h"
#include "render_test_scene.h"

namespace mivo {
namespace {

// Takes any Renderer, so sprites and texts go through the same path.
class SpriteMeshTest : public RenderScene {
protected:
    // The list is new on every call, so a test can change a component and build again without old
    // meshes mixing in.
    std::vector<RenderMesh> Meshes(const Renderer& r) {
        const RenderContext context{*camera, kScreen, kPpu, camera->ViewRect(kScreen), TextMeasurer::Active()};
        std::vector<RenderMesh> out;
        r.BuildMeshes(context, out);
        return out;
    }
    // The vertex at a world position, or null.
    static const MeshVertex* At(const RenderMesh& m, Vec2 p) {
        // The first match wins, which matters where neighbouring cells have corners at the same
        // place. The pointer leads into the mesh passed in, so that mesh has to outlive it; the
        // tests keep a named copy for this reason.
        for (const MeshVertex& v : m.vertices) {
            if (Vec2::Distance(v.position, p) < 1e-4f) return &v;
        }
        return nullptr;
    }
};

// With the pivot at the bottom left, the object's position {1, 1} is that corner, and a 2 by 1
// picture reaches to {3, 2}.
TEST_F(SpriteMeshTest, PivotPlacesThePicture) {
    SpriteRenderer& s = AddSprite("a", {1, 1}, {2, 1});
    s.sprite.pivot = {0, 0};
    const RenderMesh m = Meshes(s).at(0);
    const Rect b = m.Bounds();
    EXPECT_FLOAT_EQ(b.Left(), 1);
    EXPECT_FLOAT_EQ(b.Bottom(), 1);
    EXPECT_FLOAT_EQ(b.width, 2);
    // Texture v counts from the picture's top.
    EXPECT_EQ(At(m, {1, 2})->uv, (Vec2{0, 0}));
    EXPECT_EQ(At(m, {3, 1})->uv, (Vec2{1, 1}));
}

// The expected uv is that of the quad's bottom-left corner in the world, which stays in place
// while the picture is mirrored inside it.
struct FlipCase {
    bool flipX;
    bool flipY;
    Vec2 uvAtBottomLeft;
};

// uvRect counts y from the bottom, vertices count v from the top: 0.25 to 0.5 from the bottom
// becomes v 0.75 down to 0.5. Unflipped, the bottom-left corner is therefore {0.5, 0.75}; flipX
// swaps u 0.5 for 1 and flipY swaps v 0.75 for 0.5.
TEST_F(SpriteMeshTest, FlipsMirrorTheAtlasPart) {
    const std::vector<FlipCase> cases{
        {false, false, {0.5f, 0.75f}},
        {true, false, {1, 0.75f}},
        {false, true, {0.5f, 0.5f}},
        {true, true, {1, 0.5f}},
    };
    SpriteRenderer& s = AddSprite("atlas");
    // The top-right quarter's lower half: x 0.5..1, y 0.25..0.5 from the bottom.
    s.sprite.uvRect = {0.5f, 0.25f, 0.5f, 0.25f};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        const RenderMesh m = Meshes(s).at(0);
        const MeshVertex* v = At(m, {-0.5f, -0.5f});
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->uv.x, c.uvAtBottomLeft.x);
        EXPECT_FLOAT_EQ(v->uv.y, c.uvAtBottomLeft.y);
        EXPECT_FLOAT_EQ(m.pictureWorldSize.x, 2);  // the part is half the picture's width
    }
}

// The pivot is the middle of the left edge, so the unturned picture spans x 0 to 2. Doubled and
// turned by 90 degrees, its length runs up y from 0 to 4 and its height of 2 becomes the width of
// the bounds. pictureWorldSize.x stays 4 because it follows the picture's own width, not the
// bounds.
TEST_F(SpriteMeshTest, RotationAndScaleComeFromTheTransform) {
    SpriteRenderer& s = AddSprite("a", {0, 0}, {2, 1});
    s.sprite.pivot = {0, 0.5f};
    s.GetTransform().SetLocalRotation(90);
    s.GetTransform().SetLocalScale(2);
    const RenderMesh m = Meshes(s).at(0);
    const Rect b = m.Bounds();
    EXPECT_NEAR(b.Bottom(), 0, 1e-5f);
    EXPECT_NEAR(b.Top(), 4, 1e-5f);
    EXPECT_NEAR(b.width, 2, 1e-5f);
    EXPECT_FLOAT_EQ(m.pictureWorldSize.x, 4);
}

// The override replaces the picture's own size, yet the mesh remains a single quad of four
// vertices.
TEST_F(SpriteMeshTest, SizeOverrideStretchesInSimpleMode) {
    SpriteRenderer& s = AddSprite("a");
    s.size = Vec2{3, 0.5f};
    const RenderMesh m = Meshes(s).at(0);
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(m.Bounds().width, 3);
    EXPECT_FLOAT_EQ(m.Bounds().height, 0.5f);
}

// One-unit cells over a width of 2.5 give three quads, the last only half a unit wide. Its u
// ending at 0.5 tells a cut cell from a squeezed one, which would end at 1.
TEST_F(SpriteMeshTest, TiledRepeatsAndCutsTheLastCell) {
    SpriteRenderer& s = AddSprite("brick");
    s.drawMode = SpriteRenderer::DrawMode::Tiled;
    s.sprite.pivot = {0, 0};
    s.size = Vec2{2.5f, 1};
    const RenderMesh m = Meshes(s).at(0);
    ASSERT_EQ(m.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(m.Area(), 2.5f);
    EXPECT_FLOAT_EQ(At(m, {2.5f, 0})->uv.x, 0.5f);  // the last cell shows half the picture
    // The second and third cells both have a corner here, with u 1 and u 0. At finds the second
    // cell's because that cell comes first in the mesh.
    EXPECT_FLOAT_EQ(At(m, {2, 1})->uv.x, 1);
    EXPECT_FLOAT_EQ(m.pictureWorldSize.x, 1);
}

// Three columns by three rows make nine quads, hence 36 vertices. The right border starts at 4 -
// 0.25 = 3.75 and the top border at 2 - 0.25 = 1.75, where v is 0.25 because it counts from the
// top.
TEST_F(SpriteMeshTest, SlicedKeepsBordersAndStretchesTheMiddle) {
    SpriteRenderer& s = AddSprite("panel");
    s.drawMode = SpriteRenderer::DrawMode::Sliced;
    s.sprite.pivot = {0, 0};
    s.border = {0.25f, 0.25f, 0.25f, 0.25f};
    s.size = Vec2{4, 2};
    const RenderMesh m = Meshes(s).at(0);
    EXPECT_EQ(m.vertices.size(), 36u);
    EXPECT_FLOAT_EQ(m.Area(), 8);
    // The border column is a quarter unit wide and maps a quarter of the picture.
    EXPECT_FLOAT_EQ(At(m, {0.25f, 0})->uv.x, 0.25f);
    EXPECT_FLOAT_EQ(At(m, {3.75f, 0})->uv.x, 0.75f);
    EXPECT_FLOAT_EQ(At(m, {0, 1.75f})->uv.y, 0.25f);
}

// The colour is restored before the width is set to zero, so each cause is shown to be enough by
// itself.
TEST_F(SpriteMeshTest, InvisibleSpritesBuildNothing) {
    SpriteRenderer& s = AddSprite("a");
    s.color = Color::White().WithAlpha(0);
    EXPECT_TRUE(Meshes(s).empty());
    s.color = Color::White();
    s.size = Vec2{0, 1};
    EXPECT_TRUE(Meshes(s).empty());
}

// A sprite without a picture still builds a mesh, only one with no texture.
TEST_F(SpriteMeshTest, EmptyPictureIsAPlainRectangle) {
    SpriteRenderer& s = AddSprite("");
    EXPECT_EQ(Meshes(s).at(0).kind, TextureKind::None);
}

struct AlignCase {
    TextAlignment alignment;
    float left;  // of the 1.2 wide line
};

// At size 0.5 a character is 0.3 wide, so "ab" takes 0.6 and "wxyz" 1.2. The object stands at x =
// 1: the longer line starts at 1 when left aligned, at 0.4 when centred and at -0.2 when right
// aligned.
TEST_F(SpriteMeshTest, TextLinesAlignAndStack) {
    // Without a device text is measured at 0.6 of its height per character.
    const std::vector<AlignCase> cases{
        {TextAlignment::Left, 1},
        {TextAlignment::Center, 1 - 0.6f},
        {TextAlignment::Right, 1 - 1.2f},
    };
    GameObject& o = world.CreateObject("label");
    o.GetTransform().SetPosition({1, 0});
    TextRenderer& t = o.AddComponent<TextRenderer>();
    // The blank middle line keeps its height: the block is 1.5 high and spans 0.75 to -0.75, where
    // two lines alone would span 0.5 to -0.5.
    t.text = "ab\n\nwxyz";
    t.size = 0.5f;
    for (const AlignCase& c : cases) {
        t.alignment = c.alignment;
        const std::vector<RenderMesh> lines = Meshes(t);
        ASSERT_EQ(lines.size(), 2u);  // the empty line only takes room
        EXPECT_EQ(lines[0].text.text, "ab");
        EXPECT_EQ(lines[0].text.pixelHeight, 48);
        EXPECT_EQ(lines[0].text.font, TextRenderer::kDefaultFont);
        const Rect first = lines[0].Bounds();
        const Rect last = lines[1].Bounds();
        EXPECT_NEAR(first.width, 0.6f, 1e-5f);
        EXPECT_NEAR(last.width, 1.2f, 1e-5f);
        // Three lines of 0.5 centred on y = 0.
        EXPECT_NEAR(first.Top(), 0.75f, 1e-5f);
        EXPECT_NEAR(last.Bottom(), -0.75f, 1e-5f);
        EXPECT_NEAR(last.Left(), c.left, 1e-5f);
    }
}

// Text this small gives no mesh at all, although it is neither empty nor transparent.
TEST_F(SpriteMeshTest, TinyTextIsSkipped) {
    TextRenderer& t = world.CreateObject("label").AddComponent<TextRenderer>();
    t.text = "far away";
    t.size = 0.01f;  // about one pixel
    EXPECT_TRUE(Meshes(t).empty());
}

}  // namespace
}  // namespace mivo
