#pragma once
// A mask that limits where masked renderers draw (see MaskInteraction).
//
// Masks are RECTANGULAR: the world-space bounds of the mask's sprite rectangle
// (sprite.size, or `size` when set, placed by the pivot and the transform; a
// rotated mask uses the bounds of its rotated rectangle). The picture's shape
// is not used and the mask itself is never drawn.
//
// A live mask acts on every renderer with a mask interaction on the sorting
// layer named by `targetLayer`, or on every layer when targetLayer is empty
// (the default). Several masks act as their union.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/render/sprite.h"

namespace mivo {

class SpriteMask : public Component {
public:
    SpriteMask() = default;
    explicit SpriteMask(Sprite s) : sprite(std::move(s)) {}

    Sprite sprite;
    std::optional<Vec2> size;  // overrides sprite.size
    std::string targetLayer;   // empty: all layers

    Rect WorldRect() const;
    bool Affects(std::string_view sortingLayer) const { return targetLayer.empty() || targetLayer == sortingLayer; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mivo
