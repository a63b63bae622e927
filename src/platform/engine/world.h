#pragma once
// Owns every scene object, walks them once per frame and commits structural
// changes at fixed points.
//
// Never change the scene while walking it: objects created during a walk join the
// walk list at the next commit point (they get their first Update next frame), and
// destruction is deferred to the end of the frame. Activation and enabling take
// effect at once (their callbacks run inside the call), as game code expects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/template.h"

namespace mivo {

class Engine;

class World {
public:
    explicit World(Engine& engine) : m_engine(engine) {}
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& GetEngine() const { return m_engine; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template into the scene under `parent`; the copy is active.
    GameObject& Instantiate(const Template& recipe, GameObject* parent = nullptr);

    // Takes effect at the end of the frame (OnDisable, then OnDestroy), children included.
    void Destroy(GameObject& object);
    void Destroy(Component& component) { component.Destroy(); }

    // The object survives scene loads, with its children. Only for root objects.
    void KeepAcrossLoads(GameObject& object);

    // First active object with that tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (!found && o.ActiveInHierarchy()) found = o.GetComponent<T>();
        });
        return found;
    }
    // Every component of an active object that is a T (T may be an interface the
    // components implement), in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachObject([&](GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            for (const auto& c : o.Components()) {
                if (c->DestroyRequested()) continue;
                if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
            }
        });
        return found;
    }
    std::size_t ObjectCount() const { return m_objects.size() + m_pending.size(); }

    // Frame phases, called by the Engine in this order.
    void CommitCreated();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void CommitDestroyed();
    void SendFocus(bool hasFocus);

    // Destroys every object that is not kept across loads, with callbacks. Used by scene loads.
    void DestroySceneObjects();
    // Destroys every object, kept ones too, with callbacks: the end of the engine.
    // Called while the engine is still whole, so an OnDestroy may use all of it.
    void DestroyEverything();
    // Called by Component::Destroy so the end-of-frame commit knows to look.
    void NoteComponentDestroyRequested() { m_componentsToRemove = true; }
    // Called by a component that goes live before its Start ran, so the Start
    // phase walks the components only in frames that have one to start.
    void NoteStartPending() { m_startsPending = true; }

private:
    template <class F>
    void ForEachObject(F&& fn) const {
        for (const auto& o : m_objects) if (!o->DestroyRequested()) fn(*o);
        for (const auto& o : m_pending) if (!o->DestroyRequested()) fn(*o);
    }
    template <class F>
    void ForEachLiveComponent(F&& fn);
    void FinishDestroy(std::vector<GameObject*>& doomed);

    Engine& m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::unique_ptr<GameObject>> m_pending;
    bool m_objectsToRemove = false;
    bool m_componentsToRemove = false;
    bool m_startsPending = false;
};

}  // namespace mivo
