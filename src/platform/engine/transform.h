#pragma once
// Position, scale and rotation of a scene object relative to its parent.
// World values are computed from the parent chain on demand; chains are a few
// levels deep (a note and its layers, a cat and its head), so nothing is cached.

#include <vector>

#include "platform/engine/math.h"

namespace mivo {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return m_owner; }

    Vec2 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec2 p) { m_localPosition = p; }
    Vec2 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s) { m_localScale = s; }
    void SetLocalScale(float s) { m_localScale = {s, s}; }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }

    Vec2 Position() const;
    void SetPosition(Vec2 world);
    void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }
    // Product of the scales up the chain (exact without rotations, as in our scenes).
    Vec2 LossyScale() const;
    float Rotation() const;

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    Transform* Parent() const { return m_parent; }
    const std::vector<Transform*>& Children() const { return m_children; }
    // Keeps the world position when worldPositionStays, as moving an object in an editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

private:
    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec2 m_localPosition;
    Vec2 m_localScale = Vec2::One();
    float m_localRotation = 0;
};

}  // namespace mivo
