/*
 * Converts between local and world space by walking the parent chain. TransformPoint climbs from
 * the object to its root; InverseTransformPoint starts at the root and undoes each level on the
 * way back. SetParent changes both ends of a parent link together and can recompute the local
 * values to hold the object in place.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace mivo {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vec2 Transform::TransformPoint(Vec2 local) const {
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), local (1, 0)
    // becomes (2, 0), then (0, 2), then (5, 2).
    Vec2 p = m_localPosition + Rotate(local.Scaled(m_localScale), m_localRotation);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    p = Rotate(p - m_localPosition, -m_localRotation);
    // A zero scale flattens its axis and has no inverse, so that axis answers 0 instead of
    // dividing by zero.
    return {m_localScale.x != 0 ? p.x / m_localScale.x : 0, m_localScale.y != 0 ? p.y / m_localScale.y : 0};
}

Vec2 Transform::Position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(Vec2 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Vec2 Transform::LossyScale() const {
    return m_parent ? m_parent->LossyScale().Scaled(m_localScale) : m_localScale;
}

float Transform::Rotation() const { return m_parent ? m_parent->Rotation() + m_localRotation : m_localRotation; }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf also counts the transform itself, so self-parenting is refused too; a loop would
    // leave the walks up the chain without an end.
    if (parent && parent->IsChildOf(*this)) {
        assert(false && "A transform cannot become the child of its own descendant");
        return;
    }
    // Read before the relink, because these values come from the old parent chain.
    const Vec2 world = Position();
    const Vec2 worldScale = LossyScale();
    const float worldRotation = Rotation();
    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent) m_parent->m_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(world);
        const Vec2 parentScale = m_parent ? m_parent->LossyScale() : Vec2::One();
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5.
        m_localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                        parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y};
        m_localRotation = worldRotation - (m_parent ? m_parent->Rotation() : 0);
    }
}

}  // namespace mivo
