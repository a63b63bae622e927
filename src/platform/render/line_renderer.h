#pragma once
// A polyline drawn as a triangle strip: the hold trail of a long note, a glow
// along a path. Widths are world units (not scaled by the transform); colour
// and width go from their start to their end values along the line's length.
// Texture coordinates: see line_mesh.h (Stretch, or Tile with scale and offset).

#include <string>
#include <vector>

#include "platform/render/line_mesh.h"
#include "platform/render/renderer.h"

namespace mivo {

class LineRenderer : public Renderer {
public:
    std::vector<Vec2> points;
    // False: points are in the object's local space and move with its transform.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::string texture;  // resource name; empty = plain colour
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureScale = 1;   // Tile: repeats per world unit along the line
    float textureOffset = 0;  // Tile: in repeats; animate it to scroll the texture

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color color) { startColor = endColor = color; }
    // The points in world space.
    std::vector<Vec2> WorldPoints() const;
    float Length() const { return PolylineLength(WorldPoints()); }

    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override;
    // The points' box grown by the longest mitre a corner may take.
    std::optional<Rect> CullBounds() const override;
};

}  // namespace mivo
