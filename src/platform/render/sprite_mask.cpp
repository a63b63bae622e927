/*
 * Computes a mask's world rectangle from its size, pivot and transform, and keeps the mask in the
 * RenderRegistry from enable to disable.
 */
#include "platform/render/sprite_mask.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/render_mesh.h"
#include "platform/render/render_registry.h"

namespace mivo {

Rect SpriteMask::WorldRect() const {
    const Vec2 raw = size.value_or(sprite.size);
    const Vec2 drawn{std::fabs(raw.x), std::fabs(raw.y)};
    // A centre pivot on a 4 x 2 mask puts the bottom-left corner at (-2, -1).
    const Vec2 origin = -sprite.pivot.Scaled(drawn);
    return TransformedBounds(GetTransform(), {origin.x, origin.y, drawn.x, drawn.y});
}

void SpriteMask::OnEnable() { RenderRegistry::Instance().Add(*this); }

void SpriteMask::OnDisable() { RenderRegistry::Instance().Remove(*this); }

}  // namespace mivo
