#pragma once
// The base of every game part. A component lives on one scene object and is
// called by the frame loop through the hooks below, in this order of life:
//
//   Awake       once, when its object is first active (at once for objects built
//               in an active scene; after a template's build for copies)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update
//   Update      every frame while active and enabled; LateUpdate after every Update
//   OnDisable   each time it stops being active and enabled (also before destroy)
//   OnDestroy   once, at the end of the frame in which it or its object was destroyed
//
// OnApplicationFocus(false/true) reaches every active and enabled component when
// the app loses or regains focus. OnTrigger*2D are sent by the physics step to the
// components of both objects whose colliders overlap.
//
// Subscriptions to other components' events belong between OnEnable and
// OnDisable: ListenWhileEnabled() does that bookkeeping, so it cannot be forgotten.

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/event.h"

namespace mivo {

class Collider2D;
class Engine;
class GameObject;
class Transform;

class Component {
public:
    enum class Life { Constructed, Awake, Destroyed };

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *m_owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return m_live; }
    Life LifeState() const { return m_life; }
    bool Started() const { return m_started; }

    // Removes this component at the end of the frame.
    void Destroy();
    bool DestroyRequested() const { return m_destroyRequested; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Subscribes `listener` to `event` from every OnEnable to the matching OnDisable.
    // Call it in the constructor or Awake; the event must outlive this component or
    // be a static event.
    template <class... Args, class F>
    void ListenWhileEnabled(Event<Args...>& event, F&& listener) {
        auto subscribe = [&event, fn = std::function<void(Args...)>(std::forward<F>(listener))] {
            return event.Subscribe(fn);
        };
        m_enabledListeners.push_back({std::move(subscribe), {}});
        if (m_live) m_enabledListeners.back().subscription = m_enabledListeners.back().subscribe();
    }

private:
    friend class GameObject;
    friend class World;
    friend class PhysicsWorld;

    struct EnabledListener {
        std::function<Subscription()> subscribe;
        Subscription subscription;
    };

    // Called by GameObject and World only.
    void Attach(GameObject& owner) { m_owner = &owner; }
    void RunAwake();
    void RefreshLive();  // delivers OnEnable / OnDisable when "active and enabled" changed
    void RunStart();
    void RunDestroy();

    GameObject* m_owner = nullptr;
    Life m_life = Life::Constructed;
    bool m_enabled = true;
    bool m_live = false;
    bool m_started = false;
    bool m_destroyRequested = false;
    std::vector<EnabledListener> m_enabledListeners;
};

}  // namespace mivo
