#pragma once
// World-space geometry of one renderer for one texture: what a renderer builds
// each frame before masks clip it and the camera maps it to pixels.

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace mivo {

class Transform;

// Axis-aligned world bounds of a rectangle given in the transform's local space.
Rect TransformedBounds(const Transform& transform, const Rect& local);

struct MeshVertex {
    Vec2 position;  // world units
    Vec2 uv;        // 0..1, v from the top of the picture
    Color color;
};

struct RenderMesh {
    TextureKind kind = TextureKind::None;
    std::string picture;
    TextKey text;
    // World size over which the whole picture would be drawn (see DrawItem::picturePixels).
    Vec2 pictureWorldSize;
    // DrawItem::roundToTexels for what this mesh draws.
    bool roundToTexels = false;
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    // Corners in order around the quad (either winding).
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
    void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
    // Same texture and hint, no geometry.
    RenderMesh EmptyCopy() const;
    bool Empty() const { return indices.empty(); }
    // Axis-aligned bounds of the vertices; zero-sized at the origin when empty.
    Rect Bounds() const;
    // Sum of the triangles' areas, in square world units.
    float Area() const;
};

}  // namespace mivo
