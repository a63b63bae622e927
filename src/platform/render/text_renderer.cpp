/*
 * Builds one textured quad for each non-empty line of a text. BuildMeshes derives the pixel height
 * from the world size, the transform and the camera scale, splits the text at newlines, asks the
 * context's measurer for the size of each line and stacks the lines around the object's position.
 */
#include "platform/render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/render/text_measurer.h"

namespace mivo {

void TextRenderer::BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const {
    if (text.empty() || color.a <= 0 || size <= 0) return;
    const Transform& t = GetTransform();
    const float screenHeight = size * std::fabs(t.LossyScale().y) * context.pixelsPerUnit;
    const int pixelHeight = std::min(static_cast<int>(std::lround(screenHeight)), kMaxPixelHeight);
    if (pixelHeight < kMinPixelHeight) return;

    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1)) {
        lines.push_back(rest.substr(0, nl));
    }
    lines.push_back(rest);

    // Three lines of size 0.5 start at 0.75, so the middle one spans 0.25 down to -0.25.
    const float blockTop = size * static_cast<float>(lines.size()) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing, but i still counts it, so its gap stays.
        if (lines[i].empty()) continue;
        RenderMesh& mesh = out.emplace_back();
        mesh.kind = TextureKind::Text;
        mesh.text = TextKey{font, pixelHeight, std::string(lines[i])};
        const Vec2 measured = context.text.MeasureText(mesh.text);
        // Takes just the proportions of the measurement, so the world width does not depend on a
        // capped pixel height: 120 x 40 pixels at size 0.5 gives 1.5 units.
        const float width = measured.y > 0 ? measured.x / measured.y * size : 0;
        float left = 0;
        if (alignment == TextAlignment::Center) left = -width / 2;
        if (alignment == TextAlignment::Right) left = -width;
        const float top = blockTop - size * static_cast<float>(i);
        const Rect local{left, top - size, width, size};
        auto corner = [&](float x, float y, float u, float v) {
            return MeshVertex{t.TransformPoint({x, y}), {u, v}, color};
        };
        mesh.AddQuad(corner(local.Left(), local.Bottom(), 0, 1), corner(local.Right(), local.Bottom(), 1, 1),
                     corner(local.Right(), local.Top(), 1, 0), corner(local.Left(), local.Top(), 0, 0));
        mesh.pictureWorldSize = Vec2{width, size}.Scaled({std::fabs(t.LossyScale().x), std::fabs(t.LossyScale().y)});
    }
}

}  // namespace mivo
