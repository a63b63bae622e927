#pragma once
// A component that is the one live T of its engine ("the state machine", "the
// note generator") provides itself in the engine's ServiceRegistry when it wakes
// and keeps the handle as a member; X::Instance() is a lookup:
//
//     StatesManager* StatesManager::Instance() { return LiveService<StatesManager>(); }
//     void StatesManager::Awake() {
//         if (!ProvideSelf(*this, m_provided)) { /* a second one: log, destroy itself */ }
//     }
//
// A provider whose destruction was asked for (itself or its object, this frame)
// is not handed out, and a copy that wakes in the same frame takes its place, so
// a scene reload never hands out a dying manager. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/service_registry.h"

namespace mivo {

// True from the moment the component or its object is asked to go.
inline bool IsGoing(const Component& component) {
    return component.DestroyRequested() || component.LifeState() == Component::Life::Destroyed ||
           component.GetGameObject().DestroyRequested();
}

// The running engine's live T: null with no engine, no provider, or a provider on
// its way out.
template <class T>
T* LiveService() {
    Engine* engine = Engine::Current();
    T* found = engine ? engine->Services().Find<T>() : nullptr;
    return found && !IsGoing(*found) ? found : nullptr;
}

// Makes `self` the engine's T unless a live T is already there; `held` keeps the
// registration (reset it, or let the member go, to give it up). Answers whether
// `self` is now the provider. A second live T is not an error here: scenes may
// carry copies, and the caller decides what a copy does.
template <class T>
bool ProvideSelf(T& self, Subscription& held) {
    ServiceRegistry& services = self.GetEngine().Services();
    T* current = services.Find<T>();
    if (current == &self) return true;
    if (current && !IsGoing(*current)) return false;
    held = current ? services.ProvideInPlaceOf<T>(self, *current) : services.Provide<T>(self);
    return held.Active();
}

// Whether `self` holds T's place, also while on its way out (for its own
// OnDisable / OnDestroy, which undo only what the provider did).
template <class T>
bool HoldsService(const T& self) {
    return self.GetEngine().Services().template Find<T>() == &self;
}

}  // namespace mivo
