/*
 * Turns a sprite into textured quads within one RenderMesh. BuildMeshes places the drawn rectangle
 * around the pivot in local space and cuts it into cells according to the draw mode; AddCell
 * applies the flips and the object's transform to a cell and appends it. WorldBounds starts from
 * the same local rectangle, so culling agrees with what is drawn: a change to the placement in one
 * must be made in the other.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// A tiled sprite this many cells large is a content mistake (a tile size near
// zero); it is drawn stretched instead of with millions of quads.
constexpr int kMaxTiles = 4096;

Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

}  // namespace

Rect SpriteRenderer::WorldBounds() const {
    const Vec2 drawn = Abs(DrawnSize());
    const Vec2 origin = -sprite.pivot.Scaled(drawn);
    return TransformedBounds(GetTransform(), {origin.x, origin.y, drawn.x, drawn.y});
}

void SpriteRenderer::AddCell(RenderMesh& mesh, Rect local, float u0, float u1, float v0, float v1) const {
    // v0 is the picture's bottom edge of the cell, v1 its top; texture v counts from the top.
    if (flipX) {
        // Mirrors within uvRect rather than the whole picture, so an atlas sprite keeps to its own
        // part: with uvRect from 0.25 to 0.75, u0 = 0.25 becomes 0.75 and u1 = 0.75 becomes 0.25.
        const float ua = sprite.uvRect.Left(), ub = sprite.uvRect.Right();
        u0 = ua + ub - u0;
        u1 = ua + ub - u1;
    }
    if (flipY) {
        const float va = sprite.uvRect.Bottom(), vb = sprite.uvRect.Top();
        v0 = va + vb - v0;
        v1 = va + vb - v1;
    }
    const Transform& t = GetTransform();
    auto corner = [&](float x, float y, float u, float v) {
        return MeshVertex{t.TransformPoint({x, y}), {u, 1 - v}, color};
    };
    mesh.AddQuad(corner(local.Left(), local.Bottom(), u0, v0), corner(local.Right(), local.Bottom(), u1, v0),
                 corner(local.Right(), local.Top(), u1, v1), corner(local.Left(), local.Top(), u0, v1));
}

void SpriteRenderer::BuildMeshes(const RenderContext& /*context*/, std::vector<RenderMesh>& out) const {
    if (color.a <= 0) return;
    const Vec2 drawn = Abs(DrawnSize());
    if (drawn.x == 0 || drawn.y == 0) return;

    // Added after the early returns, so an invisible sprite leaves `out` unchanged.
    RenderMesh& mesh = out.emplace_back();
    mesh.roundToTexels = roundToTexels;
    if (!sprite.picture.empty()) {
        mesh.kind = TextureKind::Picture;
        mesh.picture = sprite.picture;
    }
    const Rect uv = sprite.uvRect;
    const Vec2 scale = Abs(GetTransform().LossyScale());
    // The lower limit keeps the divisions by uvW and uvH below finite when uvRect has no width or
    // height.
    const float uvW = std::max(std::fabs(uv.width), 1e-6f);
    const float uvH = std::max(std::fabs(uv.height), 1e-6f);
    const Vec2 origin = -sprite.pivot.Scaled(drawn);
    const Rect local{origin.x, origin.y, drawn.x, drawn.y};

    DrawMode mode = drawMode;
    const Vec2 tile = sprite.size;
    if (mode == DrawMode::Tiled) {
        // A 10 x 3 area with 4 x 2 tiles gives 3 * 2 = 6 cells. A zero tile size gives no finite
        // count, and the negated comparisons below also hold for NaN, so such a sprite is
        // stretched instead of looping without end.
        const double cells = std::ceil(drawn.x / tile.x) * std::ceil(drawn.y / tile.y);
        if (!(tile.x > 0 && tile.y > 0) || !(cells <= kMaxTiles)) {
            if (!m_warnedTiles) {
                PlatformLog::Warning("Render: sprite '" + sprite.picture + "' on '" + GetGameObject().Name() +
                                     "' has too many tiles; drawn stretched");
                m_warnedTiles = true;
            }
            mode = DrawMode::Simple;
        }
    }

    switch (mode) {
        case DrawMode::Simple:
            // The world size the whole picture would have, not just the part shown: a part half as
            // wide as the picture (uvW = 0.5), drawn 2 units wide, gives 4.
            mesh.pictureWorldSize = Vec2{drawn.x / uvW, drawn.y / uvH}.Scaled(scale);
            AddCell(mesh, local, uv.Left(), uv.Right(), uv.Bottom(), uv.Top());
            break;
        case DrawMode::Tiled: {
            mesh.pictureWorldSize = Vec2{tile.x / uvW, tile.y / uvH}.Scaled(scale);
            const float w = drawn.x, h = drawn.y;
            // The small margin keeps rounding in the running sum from adding a sliver of a row or
            // column at the end.
            for (float y = 0; y < h - 1e-6f; y += tile.y) {
                const float ch = std::min(tile.y, h - y);
                for (float x = 0; x < w - 1e-6f; x += tile.x) {
                    // The last column is cut together with its texture range: with w = 10 and
                    // tile.x = 4, the third cell starts at 8, is 2 wide and takes the left half of
                    // uvRect, before any flip.
                    const float cw = std::min(tile.x, w - x);
                    AddCell(mesh, {local.Left() + x, local.Bottom() + y, cw, ch}, uv.Left(),
                            uv.Left() + uv.width * cw / tile.x, uv.Bottom(), uv.Bottom() + uv.height * ch / tile.y);
                }
            }
            break;
        }
        case DrawMode::Sliced: {
            mesh.pictureWorldSize = Vec2{sprite.size.x / uvW, sprite.size.y / uvH}.Scaled(scale);
            float bl = border.left * sprite.size.x, br = border.right * sprite.size.x;
            float bb = border.bottom * sprite.size.y, bt = border.top * sprite.size.y;
            // Borders wider than the drawn size shrink together.
            if (bl + br > drawn.x && bl + br > 0) {
                // One factor for both sides makes them meet exactly: borders of 3 and 1 on a width
                // of 2 give k = 0.5, so 1.5 and 0.5 with no middle left.
                const float k = drawn.x / (bl + br);
                bl *= k;
                br *= k;
            }
            if (bb + bt > drawn.y && bb + bt > 0) {
                const float k = drawn.y / (bb + bt);
                bb *= k;
                bt *= k;
            }
            const float xs[4] = {local.Left(), local.Left() + bl, local.Right() - br, local.Right()};
            const float ys[4] = {local.Bottom(), local.Bottom() + bb, local.Top() - bt, local.Top()};
            // The texture cuts use the unshrunk fractions, so a border that had to shrink still
            // shows its full part of the picture, squeezed.
            const float us[4] = {uv.Left(), uv.Left() + border.left * uv.width, uv.Right() - border.right * uv.width,
                                 uv.Right()};
            const float vs[4] = {uv.Bottom(), uv.Bottom() + border.bottom * uv.height,
                                 uv.Top() - border.top * uv.height, uv.Top()};
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // A zero border or a used-up middle makes an empty cell, which needs no quad.
                    if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
                    AddCell(mesh, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, us[col],
                            us[col + 1], vs[row], vs[row + 1]);
                }
            }
            break;
        }
    }
}

}  // namespace mivo
