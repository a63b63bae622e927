/*
 * Moves a component through its life hooks. RefreshLive folds life state, enabled flag, destroy
 * request and owner activity into one live flag and calls OnEnable or OnDisable only when that
 * flag changes. Destroy just marks the component and tells the world; RunDestroy does the
 * teardown.
 */
#include "platform/engine/component.h"

#include <cassert>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace mivo {

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

Engine& Component::GetEngine() const { return m_owner->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before Awake only the flag is stored; the refresh at the end of RunAwake applies it.
    if (m_owner && m_life == Life::Awake) RefreshLive();
}

void Component::Destroy() {
    if (m_destroyRequested || !m_owner) return;
    m_destroyRequested = true;
    m_owner->GetWorld().NoteComponentDestroyRequested();
}

void Component::RunAwake() {
    assert(m_life == Life::Constructed && "Awake runs once");
    m_life = Life::Awake;
    Awake();
    RefreshLive();
}

void Component::RefreshLive() {
    const bool shouldBeLive =
        m_life == Life::Awake && m_enabled && !m_destroyRequested && m_owner->ActiveInHierarchy();
    if (shouldBeLive == m_live) return;
    // Stored before any hook runs, so a nested refresh from inside OnEnable compares against the
    // new state.
    m_live = shouldBeLive;
    if (m_live && !m_started) m_owner->GetWorld().NoteStartPending();
    if (m_live) {
        for (EnabledListener& listener : m_enabledListeners) listener.subscription = listener.subscribe();
        OnEnable();
    } else {
        OnDisable();
        for (EnabledListener& listener : m_enabledListeners) listener.subscription.Reset();
    }
}

void Component::RunStart() {
    assert(m_live && !m_started && "Start runs once, on a live component");
    m_started = true;
    Start();
}

void Component::RunDestroy() {
    if (m_life == Life::Destroyed) return;
    if (m_live) {
        m_live = false;
        OnDisable();
        for (EnabledListener& listener : m_enabledListeners) listener.subscription.Reset();
    }
    // A component that never woke gets no OnDestroy.
    if (m_life == Life::Awake) OnDestroy();
    m_life = Life::Destroyed;
}

}  // namespace mivo
