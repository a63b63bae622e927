/*
 * Turns a list of points into one drawable mesh. Drawing and culling both start from WorldPoints,
 * so they agree on where the line lies whichever space the points are stored in. BuildMeshes
 * copies the settings into a LineShape and leaves the strip itself to BuildLineMesh.
 */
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

std::optional<Rect> LineRenderer::CullBounds() const {
    const std::vector<Vec2> world = WorldPoints();
    if (world.empty()) return Rect{};
    float left = world[0].x, right = world[0].x, bottom = world[0].y, top = world[0].y;
    for (Vec2 p : world) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Half the wider end times the mitre limit, so a sharp corner near the view's edge is not
    // culled too early: widths 0.1 and 0.3 give 0.15 * 4 = 0.6 on every side.
    const float reach = std::max(std::fabs(startWidth), std::fabs(endWidth)) / 2 * kMaxMitre;
    return Rect{left - reach, bottom - reach, right - left + 2 * reach, top - bottom + 2 * reach};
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
        // World length of one picture: a Tile scale of 2 gives 0.5. Stretch, or a zero scale that
        // cannot be divided by, takes the whole line.
        const float along = textureMode == LineTextureMode::Tile && textureScale != 0 ? 1 / std::fabs(textureScale)
                                                                                      : PolylineLength(shape.points);
        mesh.pictureWorldSize = {along, width};
    }
    BuildLineMesh(shape, mesh);
    if (mesh.Empty()) out.pop_back();
}

}  // namespace mivo
