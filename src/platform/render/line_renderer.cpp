#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace mivo {

std::vector<Vec2> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    std::vector<Vec2> world;
    world.reserve(points.size());
    const Transform& t = GetTransform();
    for (Vec2 p : points) world.push_back(t.TransformPoint(p));
    return world;
}

void LineRenderer::BuildMeshes(const RenderContext& /*context*/, std::vector<RenderMesh>& out) const {
    if (points.size() < 2 || (startColor.a <= 0 && endColor.a <= 0)) return;
    LineShape shape;
    shape.points = WorldPoints();
    shape.startWidth = startWidth;
    shape.endWidth = endWidth;
    shape.startColor = startColor;
    shape.endColor = endColor;
    shape.textureMode = textureMode;
    shape.textureScale = textureScale;
    shape.textureOffset = textureOffset;

    RenderMesh& mesh = out.emplace_back();
    if (!texture.empty()) {
        mesh.kind = TextureKind::Picture;
        mesh.picture = texture;
        const float width = std::max(std::fabs(startWidth), std::fabs(endWidth));
        const float along = textureMode == LineTextureMode::Tile && textureScale != 0 ? 1 / std::fabs(textureScale)
                                                                                      : PolylineLength(shape.points);
        mesh.pictureWorldSize = {along, width};
    }
    BuildLineMesh(shape, mesh);
    if (mesh.Empty()) out.pop_back();
}

}  // namespace mivo
