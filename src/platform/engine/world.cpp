/*
 * Runs the life cycle of scene objects: new ones wait in m_pending until CommitCreated moves them
 * into m_objects, the list that the frame phases walk. Destroying only sets flags, and
 * CommitDestroyed later turns them into callbacks and removal, in rounds, since a callback may
 * doom more. The lookups read both lists, so a new object can be found before its first commit.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

void MarkSubtree(GameObject& object, std::vector<GameObject*>* out) {
    if (out) out->push_back(&object);
    for (Transform* child : object.GetTransform().Children()) MarkSubtree(child->Owner(), out);
}

// OnDestroy may destroy more objects; this many rounds means a cycle of bugs.
constexpr int kMaxDestroyRounds = 64;

}  // namespace

World::~World() { DestroyEverything(); }

void World::DestroyEverything() {
    for (auto& o : m_objects) o->m_destroyRequested = true;
    for (auto& o : m_pending) o->m_destroyRequested = true;
    // CommitDestroyed looks at the marks on the objects only when this is set.
    m_objectsToRemove = true;
    CommitDestroyed();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    m_pending.push_back(std::move(object));
    // False leaves the local values as they are, so the object takes on its parent's position,
    // scale and rotation instead of cancelling them.
    if (parent) ref.GetTransform().SetParent(&parent->GetTransform(), false);
    return ref;
}

GameObject& World::Instantiate(const Template& recipe, GameObject* parent) {
    GameObject& root = CreateObject(recipe.name, parent);
    root.m_activeSelf = false;
    if (recipe.build) {
        recipe.build(root);
    } else {
        PlatformLog::Error("World: template '" + recipe.name + "' has no recipe; copied as an empty object");
    }
    root.SetActive(true);
    return root;
}

void World::Destroy(GameObject& object) {
    if (object.m_destroyRequested) return;
    std::vector<GameObject*> subtree;
    MarkSubtree(object, &subtree);
    for (GameObject* o : subtree) o->m_destroyRequested = true;
    m_objectsToRemove = true;
}

void World::KeepAcrossLoads(GameObject& object) {
    // DestroySceneObjects checks the kept mark on roots only and dooms whole subtrees, so a mark
    // on a child would have no effect.
    if (object.Parent()) {
        PlatformLog::Warning("World: only root objects can be kept across loads: '" + object.Name() + "'");
        return;
    }
    object.m_keptAcrossLoads = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk has no early exit, so !found is what keeps the first match; committed objects
        // come before pending ones.
        if (!found && o.CompareTag(tag) && o.ActiveInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInHierarchy()) found.push_back(&o);
    });
    return found;
}

GameObject* World::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

void World::CommitCreated() {
    if (m_pending.empty()) return;
    std::vector<std::unique_ptr<GameObject>> created;
    // Only the owning pointers move, so references handed out by CreateObject stay valid.
    created.swap(m_pending);
    for (auto& o : created) m_objects.push_back(std::move(o));
}

template <class F>
void World::ForEachLiveComponent(F&& fn) {
    // Index loops on purpose: callbacks may add objects (they go to m_pending) and
    // components (appended; the vector may move, the components do not).
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        GameObject* object = m_objects[i].get();
        // Checked once per object: when a component dooms its own object, the live components
        // after it still get this call.
        if (object->m_destroyRequested || !object->ActiveInHierarchy()) continue;
        for (std::size_t j = 0; j < object->m_components.size(); ++j) {
            Component* c = object->m_components[j].get();
            if (c->m_live && !c->m_destroyRequested) fn(*c);
        }
    }
}

void World::RunStarts() {
    if (!m_startsPending) return;
    // Cleared first: a component that goes live during this walk sets it again
    // (it is started now if the walk reaches it, else in the next frame).
    m_startsPending = false;
    ForEachLiveComponent([](Component& c) {
        if (!c.m_started) c.RunStart();
    });
}

void World::RunUpdates() {
    ForEachLiveComponent([](Component& c) {
        // A component that goes live after this frame's RunStarts gets no updates until a later
        // frame has started it.
        if (c.m_started) c.Update();
    });
}

void World::RunLateUpdates() {
    ForEachLiveComponent([](Component& c) {
        if (c.m_started) c.LateUpdate();
    });
}

void World::SendFocus(bool hasFocus) {
    // There is no m_started check here: a live component can hear of a focus change before its
    // Start.
    ForEachLiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::DestroySceneObjects() {
    for (auto* list : {&m_objects, &m_pending}) {
        for (auto& o : *list) {
            // Destroy only marks, so the lists do not change under this loop. Children are skipped
            // because they go with their root.
            if (!o->Parent() && !o->KeptAcrossLoads()) Destroy(*o);
        }
    }
    CommitDestroyed();
}

void World::CommitDestroyed() {
    // Callbacks can set either flag again, which asks for another round; the limit ends a chain
    // that never settles.
    for (int round = 0; (m_objectsToRemove || m_componentsToRemove) && round < kMaxDestroyRounds; ++round) {
        if (m_componentsToRemove) {
            // Cleared before the callbacks, so that a request made during this pass is kept for
            // the next round.
            m_componentsToRemove = false;
            for (auto* list : {&m_objects, &m_pending}) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    GameObject& o = *(*list)[i];
                    if (o.m_destroyRequested) continue;  // goes with its object below
                    for (std::size_t j = 0; j < o.m_components.size(); ++j) {
                        if (o.m_components[j]->m_destroyRequested) o.m_components[j]->RunDestroy();
                    }
                    // A component marked by a later neighbour's OnDestroy has not run its own yet.
                    // It stays for the next round; erasing it here would skip that callback.
                    std::erase_if(o.m_components, [](const auto& c) {
                        return c->m_destroyRequested && c->m_life == Component::Life::Destroyed;
                    });
                }
            }
        }
        if (m_objectsToRemove) {
            m_objectsToRemove = false;
            std::vector<GameObject*> doomed;
            for (auto* list : {&m_objects, &m_pending}) {
                for (auto& o : *list) {
                    if (o->m_destroyRequested) doomed.push_back(o.get());
                }
            }
            FinishDestroy(doomed);
        }
    }
    assert(!m_objectsToRemove && !m_componentsToRemove && "OnDestroy callbacks keep destroying objects");
}

void World::FinishDestroy(std::vector<GameObject*>& doomed) {
    // First every OnDisable, then every OnDestroy, so no OnDestroy sees a
    // half-disabled neighbour.
    for (GameObject* o : doomed) {
        for (std::size_t j = 0; j < o->m_components.size(); ++j) {
            Component& c = *o->m_components[j];
            if (c.m_live) {
                c.m_live = false;
                c.OnDisable();
                for (auto& listener : c.m_enabledListeners) listener.subscription.Reset();
            }
        }
    }
    for (GameObject* o : doomed) {
        for (std::size_t j = 0; j < o->m_components.size(); ++j) o->m_components[j]->RunDestroy();
        // Comes after the OnDestroy calls, so that routines they start for this object are stopped
        // as well.
        m_engine.Routines().StopAllOwnedBy(*o);
    }
    for (GameObject* o : doomed) {
        Transform& t = o->GetTransform();
        // A copy, because each SetParent below erases the child from t's own list.
        const std::vector<Transform*> children = t.Children();
        // A child attached after its parent was marked may not be doomed itself: it survives as a
        // root, with no pointer to the freed parent.
        for (Transform* child : children) child->SetParent(nullptr, false);
        t.SetParent(nullptr, false);
        // An empty m_alive marks the object as finished for the erase below, which frees it.
        o->m_alive.reset();
    }
    // Only the objects finished above: ones doomed by OnDestroy wait for the next round.
    auto doomedObject = [](const std::unique_ptr<GameObject>& o) { return o->m_alive == nullptr; };
    std::erase_if(m_objects, doomedObject);
    std::erase_if(m_pending, doomedObject);
}

}  // namespace mivo
