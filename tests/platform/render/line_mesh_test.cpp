/*
 * Tests how a polyline becomes a strip of textured quads, and how LineRenderer turns such a strip
 * into a draw item. Pieces reads the quads back as centre-line sections, so most tests can compare
 * lengths, texture positions and widths without looking at single corners. In Tile mode the strip
 * is cut wherever the texture starts a new repeat; in Stretch mode the texture runs once over the
 * whole line. The last test goes through a scene, with local points moved by the object's
 * transform.
 */
#include "platform/render/line_mesh.h"

#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "render_test_scene.h"

namespace mivo {
namespace {

// One quad of the strip seen along the line's centre.
struct Piece {
    // The middle of the quad's near edge; `to` is the middle of its far edge.
    Vec2 from;
    Vec2 to;
    float uFrom;
    float uTo;
    float widthFrom;
};

// Relies on the builder's vertex order: of each four, the first two are the near edge and the last
// two the far edge.
std::vector<Piece> Pieces(const RenderMesh& m) {
    std::vector<Piece> pieces;
    // Written as q + 3 < size because size() - 3 would wrap round to a huge number on an empty
    // mesh.
    for (std::size_t q = 0; q + 3 < m.vertices.size(); q += 4) {
        const MeshVertex* v = &m.vertices[q];
        pieces.push_back({(v[0].position + v[1].position) / 2, (v[2].position + v[3].position) / 2, v[0].uv.x,
                          v[2].uv.x, Vec2::Distance(v[0].position, v[1].position)});
    }
    return pieces;
}

float CentreLength(const std::vector<Piece>& pieces) {
    float length = 0;
    for (const Piece& p : pieces) length += Vec2::Distance(p.from, p.to);
    return length;
}

// Leaves the widths and colours at their defaults, since the tiling tests look only at cuts and
// texture positions.
LineShape TiledLine(std::vector<Vec2> points, float scale, float offset) {
    LineShape s;
    s.points = std::move(points);
    s.textureMode = LineTextureMode::Tile;
    s.textureScale = scale;
    s.textureOffset = offset;
    return s;
}

struct TileCase {
    const char* what;
    LineShape shape;
};

TEST(LineMesh, TiledPiecesStayInsideOneRepeat) {
    const std::vector<TileCase> cases{
        {"straight, whole repeats", TiledLine({{0, 0}, {3, 0}}, 1, 0)},
        {"straight, offset", TiledLine({{0, 0}, {3, 0}}, 1, 0.25f)},
        {"corners, odd scale", TiledLine({{0, 0}, {1, 1}, {2, -0.5f}, {2, 3}}, 2.5f, 0.7f)},
        {"scrolling backwards", TiledLine({{0, 0}, {0, 2}}, -1.5f, 3.1f)},
        {"big offset", TiledLine({{-1, 0}, {1, 0}}, 0.8f, 1234.6f)},
        {"cut on a corner", TiledLine({{0, 0}, {1, 0}, {1, 1}}, 1, 0)},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.what);
        RenderMesh mesh;
        BuildLineMesh(c.shape, mesh);
        const std::vector<Piece> pieces = Pieces(mesh);
        ASSERT_FALSE(pieces.empty());
        for (const MeshVertex& v : mesh.vertices) {
            // With u kept within 0..1, a piece can be drawn from a texture that does not repeat by
            // itself.
            EXPECT_GE(v.uv.x, 0);
            EXPECT_LE(v.uv.x, 1);
        }
        // The pieces add up to the whole polyline, so cutting neither loses a stretch nor covers
        // one twice.
        EXPECT_NEAR(CentreLength(pieces), PolylineLength(c.shape.points), 1e-4f);
        // Each piece covers as much texture as its length asks for: no piece
        // was squeezed into another repeat.
        for (const Piece& p : pieces) {
            // Absolute values, because a negative scale makes u run backwards. At scale 2.5, a
            // piece 0.4 long covers one full repeat.
            EXPECT_NEAR(std::fabs(p.uTo - p.uFrom), Vec2::Distance(p.from, p.to) * std::fabs(c.shape.textureScale),
                        1e-3f);
        }
    }
}

TEST(LineMesh, OffsetShiftsTheCuts) {
    RenderMesh mesh;
    BuildLineMesh(TiledLine({{0, 0}, {3, 0}}, 1, 0.25f), mesh);
    const std::vector<Piece> pieces = Pieces(mesh);
    ASSERT_EQ(pieces.size(), 4u);  // 0.25..1, 1..2, 2..3, 3..3.25
    // Cuts fall where x + 0.25 is a whole number: 0.75, 1.75 and 2.75. The last piece ends with
    // the line at 3.
    const float expectedEnds[] = {0.75f, 1.75f, 2.75f, 3};
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_NEAR(pieces[i].to.x, expectedEnds[i], 1e-5f);
    EXPECT_NEAR(pieces[0].uFrom, 0.25f, 1e-5f);
    EXPECT_NEAR(pieces[0].uTo, 1, 1e-5f);
    // The same cut has u = 1 on the piece before it and u = 0 on this one, so the two quads cannot
    // share vertices.
    EXPECT_NEAR(pieces[1].uFrom, 0, 1e-5f);
    EXPECT_NEAR(pieces[3].uTo, 0.25f, 1e-5f);
}

TEST(LineMesh, WholeRepeatsNeedNoExtraPiece) {
    RenderMesh mesh;
    BuildLineMesh(TiledLine({{0, 0}, {3, 0}}, 1, 0), mesh);
    // The line ends exactly on a repeat border, which must not add a fourth piece of no length.
    EXPECT_EQ(Pieces(mesh).size(), 3u);
}

TEST(LineMesh, StretchRunsZeroToOneOverTheWholeLine) {
    LineShape s;
    // No texture mode is set, so this also depends on Stretch being the default.
    s.points = {{0, 0}, {1, 0}, {1, 3}};
    s.textureScale = 7;  // not used by Stretch
    s.textureOffset = 0.5f;
    RenderMesh mesh;
    BuildLineMesh(s, mesh);
    const std::vector<Piece> pieces = Pieces(mesh);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FLOAT_EQ(pieces[0].uFrom, 0);
    // The first segment is 1 long out of 1 + 3 = 4, so it ends at a quarter of the texture.
    EXPECT_FLOAT_EQ(pieces[0].uTo, 0.25f);
    EXPECT_FLOAT_EQ(pieces[1].uTo, 1);
}

TEST(LineMesh, WidthAndColourGoFromStartToEnd) {
    LineShape s;
    s.points = {{0, 0}, {2, 0}, {4, 0}};
    s.startWidth = 0.2f;
    s.endWidth = 1;
    s.startColor = Color::White();
    s.endColor = Color::Clear();
    RenderMesh mesh;
    BuildLineMesh(s, mesh);
    const std::vector<Piece> pieces = Pieces(mesh);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].widthFrom, 0.2f, 1e-5f);
    // Half way along, the width is 0.2 + 0.5 * (1 - 0.2) = 0.6.
    EXPECT_NEAR(pieces[1].widthFrom, 0.6f, 1e-5f);
    // The last two vertices are the far edge of the last quad, where the full end width is
    // reached.
    EXPECT_NEAR(Vec2::Distance(mesh.vertices.back().position, mesh.vertices[mesh.vertices.size() - 2].position), 1,
                1e-5f);
    EXPECT_FLOAT_EQ(mesh.vertices.front().color.a, 1);
    EXPECT_FLOAT_EQ(mesh.vertices.back().color.a, 0);
}

TEST(LineMesh, CornerKeepsTheStripClosed) {
    LineShape s;
    s.points = {{0, 0}, {1, 0}, {1, 1}};
    s.startWidth = s.endWidth = 0.2f;
    RenderMesh mesh;
    BuildLineMesh(s, mesh);
    // Each of the two quads keeps its own four vertices, even where they meet at the corner.
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // The first quad's far edge is the second quad's near edge: the mitre.
    EXPECT_EQ(mesh.vertices[3].position, mesh.vertices[4].position);
    // The order across the strip swaps between a far and a near edge, so 2 meets 5 just as 3 meets
    // 4.
    EXPECT_EQ(mesh.vertices[2].position, mesh.vertices[5].position);
    // Half the width is 0.1. The left side of the first segment is y = 0.1 and that of the second
    // is x = 0.9, and they cross here.
    EXPECT_NEAR(mesh.vertices[3].position.x, 0.9f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[3].position.y, 0.1f, 1e-5f);
}

TEST(LineMesh, TooFewDistinctPointsDrawNothing) {
    // No point, one point and one point repeated: none of them gives the line a direction.
    for (const std::vector<Vec2>& points :
         {std::vector<Vec2>{}, std::vector<Vec2>{{1, 1}}, std::vector<Vec2>{{1, 1}, {1, 1}, {1, 1}}}) {
        LineShape s;
        s.points = points;
        RenderMesh mesh;
        BuildLineMesh(s, mesh);
        EXPECT_TRUE(mesh.Empty());
    }
}

TEST(LineMesh, AbsurdScaleIsBounded) {
    RenderMesh mesh;
    // Ten units at this scale would ask for ten million repeats.
    BuildLineMesh(TiledLine({{0, 0}, {10, 0}}, 1e6f, 0), mesh);
    EXPECT_LE(mesh.vertices.size(), 4u * (kMaxLinePieces + 2));
}

using LineRendererTest = RenderScene;

TEST_F(LineRendererTest, LocalPointsFollowTheTransform) {
    GameObject& o = world.CreateObject("trail");
    o.GetTransform().SetPosition({1, 2});
    LineRenderer& line = o.AddComponent<LineRenderer>();
    line.points = {{0, 0}, {1, 0}};
    line.useWorldSpace = false;
    line.texture = "art/test/stripes";
    line.textureMode = LineTextureMode::Tile;
    line.textureScale = 2;
    // Each local point is moved by the object's position, so (1, 0) becomes (2, 2).
    EXPECT_EQ(line.WorldPoints(), (std::vector<Vec2>{{1, 2}, {2, 2}}));
    const DrawList list = Build();
    // Both quads use the same texture and belong to one line, so they go out as a single item.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].picture, "art/test/stripes");
    EXPECT_EQ(list.items[0].vertices.size(), 8u);  // two repeats
    // One repeat is half a unit long and 0.1 wide on screen.
    EXPECT_FLOAT_EQ(list.items[0].picturePixels.x, 0.5f * kPpu);
    // The test sets no width, so 0.1 is the renderer's default.
    EXPECT_FLOAT_EQ(list.items[0].picturePixels.y, 0.1f * kPpu);
}

}  // namespace
}  // namespace mivo
