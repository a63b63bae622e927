#pragma once
// A scene object: a name, a tag, a transform and the components on it.
// Objects are created and destroyed through the World (World::CreateObject,
// World::Instantiate, World::Destroy); destruction takes effect at the end of the frame.

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace mivo {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    World& GetWorld() const { return m_world; }
    Engine& GetEngine() const;

    // Adds a component; it is awoken and enabled at once when this object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (c->DestroyRequested()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }

    // Searches this object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : m_transform.Children()) {
            if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    // Activating wakes and enables the components of this object and its active
    // descendants; deactivating disables them and stops their routines.
    void SetActive(bool active);

    // Convenience for the transform's parent link; keeps the world position by default.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* Parent() const { return m_transform.Parent() ? &m_transform.Parent()->Owner() : nullptr; }

    bool DestroyRequested() const { return m_destroyRequested; }
    // True when the root of this object's tree is kept across scene loads.
    bool KeptAcrossLoads() const;

    // Expires when the object is destroyed: routines, tweens and pools hold it to
    // notice a dead target instead of touching freed memory.
    std::weak_ptr<const bool> AliveToken() const { return m_alive; }

private:
    friend class World;

    void AttachComponent(std::unique_ptr<Component> component);
    // Wakes and enables (or disables) components after an activation change.
    void RefreshHierarchy();
    void StopRoutinesOfSubtree();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : m_components) {
            if (c->DestroyRequested()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        for (Transform* child : m_transform.Children()) child->Owner().CollectInChildren(out, includeInactive);
    }

    World& m_world;
    std::string m_name;
    std::string m_tag;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
    bool m_keptAcrossLoads = false;
};

}  // namespace mivo
