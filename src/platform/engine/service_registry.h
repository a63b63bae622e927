#pragma once
// The services one engine holds: at most one provider per type.
//
//     Subscription m_provided = engine.Services().Provide<SongManager>(*this);
//     SongManager* songs = engine.Services().Find<SongManager>();
//
// The provider keeps the returned Subscription; when it goes (the provider is
// destroyed, or resets it) the service is gone and Find answers null. Providing a
// type that already has a live provider is a bug: it logs an Error, keeps the
// first provider and answers an empty Subscription.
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
