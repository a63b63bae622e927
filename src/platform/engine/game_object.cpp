/*
 * Keeps the components of an object in step with whether it and all its ancestors are active.
 * Attaching, activating and reparenting each change one link or flag, then wake or refresh the
 * components affected. Activity is worked out by walking up the parents on each query, so there is
 * no cached state to go stale.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/routines/routine_runner.h"

namespace mivo {

GameObject::GameObject(World& world, std::string name) : m_world(world), m_name(std::move(name)) {}

GameObject::~GameObject() {
    // The world detaches transforms before deleting; this only drops what is left.
    m_alive.reset();
    // The alive token has expired by now, so holders that check it during component destructors
    // already find this object dead.
    m_components.clear();
}

Engine& GameObject::GetEngine() const { return m_world.GetEngine(); }

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->Parent()) {
        if (!t->Owner().m_activeSelf) return false;
    }
    return true;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    assert(!m_destroyRequested && "Adding a component to an object that is being destroyed");
    Component& ref = *component;
    ref.Attach(*this);
    m_components.push_back(std::move(component));
    // Awake runs after the component is stored, so GetComponent can find it from inside its own
    // Awake. On an inactive object it stays Constructed until RefreshHierarchy wakes it.
    if (ActiveInHierarchy()) ref.RunAwake();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Taken before the flag changes: under an inactive parent this is already false, and no
    // routines need stopping.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    if (wasActive && !ActiveInHierarchy()) {
        // An inactive object runs no routines, as on a phone engine: they end here.
        StopRoutinesOfSubtree();
    }
    RefreshHierarchy();
}

void GameObject::StopRoutinesOfSubtree() {
    GetEngine().Routines().StopAllOwnedBy(*this);
    for (Transform* child : m_transform.Children()) child->Owner().StopRoutinesOfSubtree();
}

void GameObject::RefreshHierarchy() {
    const bool active = ActiveInHierarchy();
    // Indexed, with the size read anew each pass, because an Awake may add components and
    // reallocate the vector, which would invalidate iterators.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_life == Component::Life::Constructed) {
            if (active && !c.m_destroyRequested) c.RunAwake();
        } else if (c.m_life == Component::Life::Awake) {
            c.RefreshLive();
        }
    }
    // A copy, since callbacks further down may reparent children and change the live list.
    const std::vector<Transform*> children = m_transform.Children();
    for (Transform* child : children) child->Owner().RefreshHierarchy();
}

bool GameObject::KeptAcrossLoads() const {
    const Transform* root = &m_transform;
    while (root->Parent()) root = root->Parent();
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    return root->Owner().m_keptAcrossLoads;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    m_transform.SetParent(parent ? &parent->m_transform : nullptr, worldPositionStays);
    RefreshHierarchy();
}

}  // namespace mivo
