#pragma once
// The services one engine holds: at most one provider per type.
//
//     Subscription m_provided = engine.Services().Provide<SongManager>(*this);
//     SongManager* songs = engine.Services().Find<SongManager>();
//
// The provider keeps the returned Subscription; when it goes (the provider is
// destroyed, or resets it) the service is gone and Find answers null. Providing a
// type that already has a live provider is a bug: it logs an Error, keeps the
// first provider and answers an empty Subscription. Components that provide
// themselves use component_service.h, which also knows a dying provider.
//
// Because the registry belongs to an engine, a test that tears its engine down
// leaves no provider behind for the next test: there is no static to reset.
// Main thread only.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/event.h"

namespace mivo {

class ServiceRegistry {
public:
    ServiceRegistry() : m_state(std::make_shared<State>()) {}
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <class T>
    [[nodiscard]] Subscription Provide(T& provider) {
        return ProvideErased(std::type_index(typeid(T)), &provider, TypeLabel<T>());
    }

    // For a provider taking over from one on its way out (destroyed, its handle not
    // yet reset): when `leaving` is the provider of T, `provider` takes its place
    // and the old handle becomes harmless; otherwise this is Provide.
    template <class T>
    [[nodiscard]] Subscription ProvideInPlaceOf(T& provider, const T& leaving) {
        const std::type_index type(typeid(T));
        if (const auto found = m_state->providers.find(type);
            found != m_state->providers.end() && found->second.provider == &leaving) {
            m_state->providers.erase(found);
        }
        return ProvideErased(type, &provider, TypeLabel<T>());
    }

    template <class T>
    T* Find() const {
        const auto found = m_state->providers.find(std::type_index(typeid(T)));
        return found == m_state->providers.end() ? nullptr : static_cast<T*>(found->second.provider);
    }

    template <class T>
    bool Has() const {
        return Find<T>() != nullptr;
    }

    std::size_t Count() const { return m_state->providers.size(); }

private:
    struct Entry {
        void* provider = nullptr;
        int serial = 0;
    };
    struct State {
        std::unordered_map<std::type_index, Entry> providers;
        int nextSerial = 1;
    };

    template <class T>
    static const char* TypeLabel() {
        return typeid(T).name();
    }
    Subscription ProvideErased(std::type_index type, void* provider, const char* label);

    std::shared_ptr<State> m_state;
};

}  // namespace mivo
