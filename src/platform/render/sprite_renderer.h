#pragma once
// Draws a Sprite at its object's transform (position, rotation and scale).
//
// Draw modes:
//   Simple  the sprite stretched over `size` (sprite.size when unset);
//   Tiled   the sprite repeated at sprite.size over `size`, from its bottom-left,
//           the last row and column cut;
//   Sliced  nine-slice: the borders (fractions of the picture) keep their
//           world size (border * sprite.size), the middle stretches over `size`.

#include <optional>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace mivo {

// Borders of a nine-slice sprite, as fractions of the shown picture part.
struct SliceBorder {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;
};

class SpriteRenderer : public Renderer {
public:
    enum class DrawMode { Simple, Tiled, Sliced };

    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

    Sprite sprite;
    Color color = Color::White();  // tint and alpha
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    // World size drawn (before the transform's scale); sprite.size when unset.
    // Sizes are taken as positive: mirror with flipX / flipY.
    std::optional<Vec2> size;
    SliceBorder border;  // Sliced only
    // Drawn as a plain copy of whole texels (DrawItem::roundToTexels): for large
    // still pictures, such as the sky behind the field, which the software
    // renderer then copies instead of resampling every frame. Not for sprites
    // that slide, a part of a pixel at a time.
    bool roundToTexels = false;

    // The drawn size before the transform's scale.
    Vec2 DrawnSize() const { return size.value_or(sprite.size); }
    // Axis-aligned world bounds of what this renderer draws.
    Rect WorldBounds() const;

    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override;
    std::optional<Rect> CullBounds() const override { return WorldBounds(); }

private:
    // Appends one cell: local rectangle and its picture coordinates.
    void AddCell(RenderMesh& mesh, Rect local, float u0, float u1, float v0, float v1) const;

    mutable bool m_warnedTiles = false;
};

}  // namespace mivo
