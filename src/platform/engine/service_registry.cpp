#include "platform/engine/service_registry.h"

#include <string>

#include "platform/log/platform_log.h"

namespace mivo {

Subscription ServiceRegistry::ProvideErased(std::type_index type, void* provider, const char* label) {
    auto& providers = m_state->providers;
    if (const auto existing = providers.find(type); existing != providers.end()) {
        PlatformLog::Error(std::string("ServiceRegistry: a second provider of ") + label +
                           " was refused; the first one stays");
        (void)provider;
        return {};
    }
    const int serial = m_state->nextSerial++;
    providers.emplace(type, Entry{provider, serial});
    std::weak_ptr<State> weakState = m_state;
    // The serial makes a stale handle harmless: after its provider went and
    // another took the type, resetting the old handle leaves the new one alone.
    return Subscription([weakState, type, serial] {
        auto state = weakState.lock();
        if (!state) return;
        const auto found = state->providers.find(type);
        if (found != state->providers.end() && found->second.serial == serial) state->providers.erase(found);
    });
}

}  // namespace mivo
