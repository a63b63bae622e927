/*
 * Cuts triangle meshes along the sides of axis-aligned rectangles, keeping either what lies within
 * them or what lies outside. Both public clip functions turn their masks into boxes for
 * ClipToBoxes, which finds each triangle missed, wholly contained or in need of cutting, box by
 * box. For the inside, the boxes come from DisjointRects and are applied together; for the
 * outside, each mask is applied to the result of the one before.
 */
#include "platform/render/mask_clipping.h"

#include <cmath>
#include <limits>

namespace mivo {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Pieces thinner than this (square world units; a pixel is about 1e-4) are cut
// slivers along a mask edge and are dropped.
constexpr float kMinPieceArea = 1e-9f;

// A box whose sides may be infinite (the outside of a mask is four of them).
struct ClipBox {
    float left = -kInfinity;
    float bottom = -kInfinity;
    float right = kInfinity;
    float top = kInfinity;
};

ClipBox BoxOf(const Rect& r) { return {r.Left(), r.Bottom(), r.Right(), r.Top()}; }

using Polygon = std::vector<MeshVertex>;

MeshVertex LerpVertex(const MeshVertex& a, const MeshVertex& b, float t) {
    return {Vec2::Lerp(a.position, b.position, t), Vec2::Lerp(a.uv, b.uv, t), Color::Lerp(a.color, b.color, t)};
}

// One Sutherland–Hodgman pass: keeps the side where sign * (coord - bound) >= 0.
void ClipEdge(const Polygon& in, Polygon& out, bool alongX, float bound, float sign) {
    out.clear();
    if (std::isinf(bound)) {  // an open side clips nothing
        // The copy is still needed, since the next pass reads its input from here.
        out = in;
        return;
    }
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The edge into the first vertex starts at the last one, which closes the polygon.
        const MeshVertex& a = in[(i + n - 1) % n];
        const MeshVertex& b = in[i];
        const float da = sign * ((alongX ? a.position.x : a.position.y) - bound);
        const float db = sign * ((alongX ? b.position.x : b.position.y) - bound);
        const bool aIn = da >= 0;
        const bool bIn = db >= 0;
        // The two ends lie on different sides, so da - db is not zero. For a right side at 2 with
        // a at 1 and b at 5, da = 1 and db = -3, so t = 0.25 and the new vertex lies at 2. It goes
        // in before b to keep the order around the outline.
        if (aIn != bIn) out.push_back(LerpVertex(a, b, da / (da - db)));
        if (bIn) out.push_back(b);
    }
}

// The two buffers swap roles on each pass, and after an even number of passes the result is back
// in poly. Adding or removing a pass must keep that.
void ClipPolygon(Polygon& poly, Polygon& scratch, const ClipBox& box) {
    ClipEdge(poly, scratch, true, box.left, 1);
    ClipEdge(scratch, poly, true, box.right, -1);
    ClipEdge(poly, scratch, false, box.bottom, 1);
    ClipEdge(scratch, poly, false, box.top, -1);
}

float PolygonArea(const Polygon& poly) {
    float twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i].position;
        const Vec2 b = poly[(i + 1) % poly.size()].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

void AddFan(RenderMesh& out, const Polygon& poly) {
    if (poly.size() < 3 || PolygonArea(poly) < kMinPieceArea) return;
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
    // A fan from the first vertex covers a convex outline only, which a clipped triangle is: five
    // vertices give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
        out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
}

bool Contains(const ClipBox& box, const Rect& r) {
    return r.Left() >= box.left && r.Right() <= box.right && r.Bottom() >= box.bottom && r.Top() <= box.top;
}

// Touching counts as a miss, so a triangle that ends exactly on a side shared by two boxes yields
// nothing in the neighbour.
bool Misses(const ClipBox& box, const Rect& r) {
    return r.Right() <= box.left || r.Left() >= box.right || r.Top() <= box.bottom || r.Bottom() >= box.top;
}

Rect TriangleBounds(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const float l = std::min({a.position.x, b.position.x, c.position.x});
    const float r = std::max({a.position.x, b.position.x, c.position.x});
    const float bo = std::min({a.position.y, b.position.y, c.position.y});
    const float t = std::max({a.position.y, b.position.y, c.position.y});
    return {l, bo, r - l, t - bo};
}

// Clips every triangle of `mesh` against each box; the boxes must not overlap.
RenderMesh ClipToBoxes(const RenderMesh& mesh, const std::vector<ClipBox>& boxes) {
    RenderMesh out = mesh.EmptyCopy();
    Polygon poly, scratch;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Rect bounds = TriangleBounds(a, b, c);
        for (const ClipBox& box : boxes) {
            if (Misses(box, bounds)) continue;
            // A triangle that needs no cut keeps its exact vertices and skips the area test in
            // AddFan.
            if (Contains(box, bounds)) {
                out.AddTriangle(a, b, c);
                continue;
            }
            poly.assign({a, b, c});
            ClipPolygon(poly, scratch, box);
            AddFan(out, poly);
        }
    }
    return out;
}

// Parts of `r` not covered by `hole`: up to four rectangles.
void Subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out) {
    if (!r.Overlaps(hole)) {
        out.push_back(r);
        return;
    }
    // The side pieces take the full height of r, so the lower and upper ones are limited to the
    // columns between them and nothing overlaps. For a 10 by 10 r with a 2 by 2 hole at its centre
    // the areas are 40, 40, 8 and 8, which is 100 - 4.
    const float midLeft = std::max(r.Left(), hole.Left());
    const float midRight = std::min(r.Right(), hole.Right());
    if (hole.Left() > r.Left()) out.push_back({r.Left(), r.Bottom(), hole.Left() - r.Left(), r.height});
    if (hole.Right() < r.Right()) out.push_back({hole.Right(), r.Bottom(), r.Right() - hole.Right(), r.height});
    if (hole.Bottom() > r.Bottom()) out.push_back({midLeft, r.Bottom(), midRight - midLeft, hole.Bottom() - r.Bottom()});
    if (hole.Top() < r.Top()) out.push_back({midLeft, hole.Top(), midRight - midLeft, r.Top() - hole.Top()});
}

}  // namespace

std::vector<Rect> DisjointRects(const std::vector<Rect>& rects) {
    std::vector<Rect> result;
    std::vector<Rect> pieces, next;
    for (const Rect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        pieces.assign({r});
        // Cut the new rectangle by each one already accepted; what is left overlaps none of them,
        // so result stays disjoint. A duplicate leaves no pieces.
        for (const Rect& taken : result) {
            next.clear();
            for (const Rect& p : pieces) Subtract(p, taken, next);
            pieces.swap(next);
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

RenderMesh ClipInsideMasks(const RenderMesh& mesh, const std::vector<Rect>& masks) {
    std::vector<ClipBox> boxes;
    for (const Rect& r : DisjointRects(masks)) boxes.push_back(BoxOf(r));
    return ClipToBoxes(mesh, boxes);
}

RenderMesh ClipOutsideMasks(const RenderMesh& mesh, const std::vector<Rect>& masks) {
    // The outside of the union is the outside of each mask in turn.
    RenderMesh current = mesh;
    for (const Rect& m : masks) {
        // A mask without area hides nothing; cutting along it would only split triangles.
        if (m.width <= 0 || m.height <= 0) continue;
        const std::vector<ClipBox> outside{
            {-kInfinity, -kInfinity, m.Left(), kInfinity},  // left of it, full height
            {m.Right(), -kInfinity, kInfinity, kInfinity},  // right of it, full height
            {m.Left(), m.Top(), m.Right(), kInfinity},      // above it
            {m.Left(), -kInfinity, m.Right(), m.Bottom()},  // below it
        };
        current = ClipToBoxes(current, outside);
    }
    return current;
}

}  // namespace mivo
