#pragma once
// An axis-aligned box trigger on a scene object. Every collider is a trigger: it
// never pushes anything, it only makes PhysicsWorld::Step() send OnTriggerEnter2D /
// Stay2D / Exit2D to the components of the objects whose boxes overlap.
//
// The box is given in the object's local space: Size() and Offset() are scaled by
// the transform's LossyScale, and the centre sits at TransformPoint(Offset()).
// Rotation is ignored for the box itself: a rotated parent moves the offset point
// but the box stays axis-aligned and unrotated (our notes and cats never turn
// their hit areas). A negative size or a mirrored scale gives the same box as the
// positive one.
//
// The collider takes part in steps while it is active and enabled: it joins the
// engine's physics world in OnEnable and leaves in OnDisable; OnDestroy ends its
// pairs at once (see physics_world.h for what is sent when). The class is final so
// that bookkeeping cannot be overridden away: game behaviour goes in a component
// beside it, which hears the trigger messages like every live component there.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace mivo {

class PhysicsWorld;

class Collider2D final : public Component {
public:
    Collider2D() = default;
    explicit Collider2D(Vec2 size, Vec2 offset = {}) : m_size(size), m_offset(offset) {}

    // Local units, before the transform's scale. 1 x 1 by default.
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    // Local position of the box centre relative to the object's origin.
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset) { m_offset = offset; }

    // 0..31, see PhysicsWorld::SetLayersCollide. Read at every step, so a change
    // takes effect at the next one. An out-of-range layer is a bug: it asserts,
    // then keeps the old layer with a log line.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    // The box in world space from the current transform.
    Rect WorldBounds() const;

    // A swept collider is tested with the box it covered since the last step (the
    // union of its last and current boxes), so a fast object cannot pass through a
    // thin trigger within one long frame: a falling note during a frame hitch still
    // meets the cat's mouth it fell through. A move longer than maxSweepDistance
    // counts as a jump (a pooled object placed, a rewind) and is not swept; so is
    // the first step after the collider is enabled.
    static constexpr float maxSweepDistance = 5.0f;
    bool Swept() const { return m_swept; }
    void SetSwept(bool swept) { m_swept = swept; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    Vec2 m_size = Vec2::One();
    Vec2 m_offset;
    int m_layer = 0;

    // Owned by PhysicsWorld while registered.
    PhysicsWorld* m_physics = nullptr;
    int m_slot = -1;  // index in the physics world's list of enabled colliders
    std::uint64_t m_serial = 0;  // enable order, for deterministic delivery
    bool m_reportedBadBounds = false;  // one log line per collider, not one per frame
    bool m_swept = false;
    bool m_hasLastBounds = false;  // m_lastBounds holds the box of the last step
    Rect m_lastBounds;
};

// The only collider shape there is; the longer name reads better beside sprites.
using BoxCollider2D = Collider2D;

}  // namespace mivo
