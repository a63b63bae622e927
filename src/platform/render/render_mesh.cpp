/*
 * Builds and measures indexed meshes in which every three indices form one triangle. The Add
 * methods append fresh vertices and offset their indices by the count already present, so new
 * geometry leaves the old untouched. Bounds looks at the vertices, Area at the triangles the
 * indices name.
 */
#include "platform/render/render_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"

namespace mivo {

// All four corners are needed, because a rotation can make any of them the extreme: a 2 by 1
// rectangle turned by 90 degrees gets a 1 by 2 box.
Rect TransformedBounds(const Transform& transform, const Rect& local) {
    const Vec2 corners[4] = {transform.TransformPoint({local.Left(), local.Bottom()}),
                             transform.TransformPoint({local.Right(), local.Bottom()}),
                             transform.TransformPoint({local.Right(), local.Top()}),
                             transform.TransformPoint({local.Left(), local.Top()})};
    float l = corners[0].x, r = l, b = corners[0].y, t = b;
    for (Vec2 c : corners) {
        l = std::min(l, c.x);
        r = std::max(r, c.x);
        b = std::min(b, c.y);
        t = std::max(t, c.y);
    }
    return {l, b, r - l, t - b};
}

void RenderMesh::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    // Splits the quad along a-c; with four vertices already present this adds 4, 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void RenderMesh::AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// A new field that affects drawing must be copied here too, or clipped meshes lose it.
RenderMesh RenderMesh::EmptyCopy() const {
    RenderMesh copy;
    copy.kind = kind;
    copy.picture = picture;
    copy.text = text;
    copy.pictureWorldSize = pictureWorldSize;
    copy.roundToTexels = roundToTexels;
    return copy;
}

Rect RenderMesh::Bounds() const {
    if (vertices.empty()) return {};
    // Starting from zero instead would stretch the box to the origin.
    float left = vertices[0].position.x, right = left;
    float bottom = vertices[0].position.y, top = bottom;
    for (const MeshVertex& v : vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    return {left, bottom, right - left, top - bottom};
}

float RenderMesh::Area() const {
    float area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].position;
        const Vec2 b = vertices[indices[i + 1]].position;
        const Vec2 c = vertices[indices[i + 2]].position;
        // Absolute per triangle, so opposite windings do not cancel; overlapping triangles count
        // separately.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

}  // namespace mivo
