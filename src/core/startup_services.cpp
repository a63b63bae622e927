#include "core/startup_services.h"

#include <string>
#include <utility>

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"

namespace mivo {

std::string_view StartupStepName(StartupStep step) {
    switch (step) {
        case StartupStep::Currency: return "currency";
        case StartupStep::Shop: return "shop";
        case StartupStep::Catalogue: return "catalogue";
        case StartupStep::RemoteConfig: return "remote configuration";
        case StartupStep::Analytics: return "analytics";
        case StartupStep::Ads: return "ads";
        case StartupStep::Count: break;
    }
    return "unknown";
}

StartupServices* StartupServices::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<StartupServices>() : nullptr;
}

void StartupServices::Awake() {
    Engine& engine = GetEngine();
    if (engine.Services().Has<StartupServices>()) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    m_provided = engine.Services().Provide<StartupServices>(*this);
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void StartupServices::OnDestroy() {
    *m_alive = false;
    m_provided.Reset();
    // Joins a check still running before the slots it may reach go.
    m_check.reset();
}

Subscription StartupServices::Provide(StartupStep step, std::function<void()> initialize) {
    Slot& slot = m_slots[static_cast<std::size_t>(step)];
    if (slot.initialize) {
        PlatformLog::Error("Start-up: the " + std::string(StartupStepName(step)) +
                           " step has a provider already; the second one is refused");
        return {};
    }
    if (!initialize) return {};
    slot.initialize = std::move(initialize);
    slot.serial = m_nextSerial++;
    const int serial = slot.serial;
    std::weak_ptr<bool> alive = m_alive;
    return Subscription([this, alive, step, serial] {
        if (alive.expired()) return;
        Slot& held = m_slots[static_cast<std::size_t>(step)];
        if (held.serial == serial) held = {};
    });
}

bool StartupServices::Has(StartupStep step) const {
    return static_cast<bool>(m_slots[static_cast<std::size_t>(step)].initialize);
}

void StartupServices::Initialize(StartupStep step) {
    const Slot& slot = m_slots[static_cast<std::size_t>(step)];
    if (!slot.initialize) {
        GameSystem::Log("Start-up: this build has no " + std::string(StartupStepName(step)) + " to start",
                        LogLevel::Debug);
        return;
    }
    // A copy: the provider may give up its slot while it starts.
    const std::function<void()> initialize = slot.initialize;
    initialize();
}

void StartupServices::UseServicesCheck(std::unique_ptr<PlatformServicesCheck> check) {
    if (check) m_check = std::move(check);
}

void StartupServices::CheckPlatformServices(std::function<void(ServicesStatus)> answered) {
    if (!m_check) return;
    const MainThreadPoster post = GetEngine().MainThread().Poster();
    auto shared = std::make_shared<std::function<void(ServicesStatus)>>(std::move(answered));
    // The platform's thread only posts: the answer is acted on in the next frame.
    m_check->CheckAndFixDependencies([post, shared](ServicesStatus status) {
        post.Post([shared, status] {
            if (*shared) (*shared)(status);
        });
    });
}

}  // namespace mivo
