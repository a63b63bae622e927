#pragma once
// Two ways for a component type to keep one live instance.
//
// SingletonComponent<T> (scene-scoped, found or made on demand):
//     class LagSimulator : public SingletonComponent<LagSimulator> { ... };
//     LagSimulator::Instance()->...
//   Instance() answers the remembered instance; with none it looks for a T among
//   the live scene objects and, failing that, creates a scene object named
//   "[@" + type name + "]" with a T on it. A T remembers itself when it wakes (if
//   none is remembered) and gives the memory up when it is destroyed, so after the
//   scene "Main" is reloaded (saving settings does that) the fresh copy takes over
//   instead of a dead one being handed out.
//
// Singleton<T> (app-wide, never made on demand):
//   The first T that wakes while none is remembered remembers itself and keeps its
//   object across scene loads. A later T is neither remembered nor destroyed.
//   Destroying the remembered one clears the memory; Instance() is then null.
//
// The memory is the running engine's service registry (component_service.h): a
// torn-down engine leaves nothing behind, and one whose object is being destroyed
// is not handed out. Both give the memory up in OnDestroy and again in their
// destructor, so a derived class that overrides OnDestroy without calling the base
// cannot leave a dangling instance behind. A derived Awake / OnDestroy should
// still call the base first.
//
// Main thread only. Instance() of SingletonComponent needs a running engine
// (Engine::Current()) for the search and the creation; without one it asserts and
// answers null.

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {

// "LagSimulator" for mivo::LagSimulator: the demangled name without namespaces
// (template arguments kept as they are).
template <class T>
std::string SingletonTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(typeid(T).name());
    const std::size_t templateStart = name.find('<');
    const std::size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
    return name;
}

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance() {
        if (T* live = LiveService<T>()) return live;
        Engine* engine = Engine::Current();
        if (!engine) {
            PlatformLog::Error("SingletonComponent<" + SingletonTypeName<T>() + ">: no running engine");
            assert(false && "SingletonComponent::Instance needs a running engine");
            return nullptr;
        }
        T* chosen = engine->GetWorld().template FindObjectOfType<T>();
        if (!chosen) {
            GameObject& object = engine->GetWorld().CreateObject("[@" + SingletonTypeName<T>() + "]");
            chosen = &object.template AddComponent<T>();
        }
        // Also when its Awake did not run the base's.
        SingletonComponent& base = *chosen;
        ProvideSelf<T>(*chosen, base.m_provided);
        return chosen;
    }
    // Lower-case alias, as some callers name it.
    static T* instance() { return Instance(); }

    // True when an instance is known (no search, no creation).
    static bool IsInstanceValid() { return LiveService<T>() != nullptr; }

protected:
    SingletonComponent() = default;

    void Awake() override { ProvideSelf<T>(static_cast<T&>(*this), m_provided); }
    void OnDestroy() override { m_provided.Reset(); }

private:
    // The registration in the engine's services; a member, so a derived class that
    // skips OnDestroy still gives it up with its destructor.
    Subscription m_provided;
};

template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return LiveService<T>(); }
    static bool IsInstanceValid() { return Instance() != nullptr; }

protected:
    Singleton() = default;

    void Awake() override {
        // A second one: neither remembered nor destroyed.
        if (!ProvideSelf<T>(static_cast<T&>(*this), m_provided)) return;
        GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
    }
    void OnDestroy() override { m_provided.Reset(); }

private:
    Subscription m_provided;
};

}  // namespace mivo
