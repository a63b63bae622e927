/*
 * Validates the collider's layer, derives its world box from the transform and passes lifecycle
 * callbacks on to the physics world, which does the overlap tests and sends the messages.
 */
#include "platform/physics/collider_2d.h"

#include <cassert>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/physics/physics_world.h"

namespace mivo {

void Collider2D::SetLayer(int layer) {
    // The physics step uses the layer as an array index and shift count without checking it again,
    // so a bad value must never be stored.
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
        assert(false && "Collider2D layer must be 0..31");
        PlatformLog::Error("Collider2D on '" + GetGameObject().Name() + "': layer " + std::to_string(layer) +
                           " is out of range 0..31; keeping layer " + std::to_string(m_layer));
        return;
    }
    m_layer = layer;
}

Rect Collider2D::WorldBounds() const {
    const Transform& t = GetTransform();
    const Vec2 scale = t.LossyScale();
    // Mirroring must not give a negative extent: size 2 x 1 at scale (-3, 1) becomes 6 x 1.
    const Vec2 size{std::abs(m_size.x * scale.x), std::abs(m_size.y * scale.y)};
    return Rect::FromCenter(t.TransformPoint(m_offset), size);
}

void Collider2D::OnEnable() { GetEngine().Physics().Register(*this); }

void Collider2D::OnDisable() {
    // The pointer is null until the first registration. Unregister leaves it set, so OnDestroy can
    // still reach that world.
    if (m_physics) m_physics->Unregister(*this);
}

void Collider2D::OnDestroy() {
    // The world it last joined, even if it is disabled now: its pairs may still
    // wait there for their exit.
    if (m_physics) m_physics->Forget(*this);
}

}  // namespace mivo
