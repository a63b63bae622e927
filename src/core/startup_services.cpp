/*
 * Keeps one start function per step, runs it on request, and passes the platform check's answer to
 * the main thread. Provide and ProvideFor both go through Fill, which refuses a taken slot and
 * numbers each filling; the first ties the filling to a Subscription, the second to an owner's
 * life. LiveSlot empties a slot whose owner has died when it is next looked up, so nothing has to
 * run at the moment of that death.
 */
#include "core/startup_services.h"

#include <string>
#include <utility>

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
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
        // Count is the size of m_slots, not a step; using it as an index would reach past the end.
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
        // A duplicate returns before it takes m_provided, so its OnDestroy has no registration of
        // the first one to release.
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

int StartupServices::Fill(StartupStep step, std::function<void()> initialize) {
    if (LiveSlot(step)) {
        PlatformLog::Error("Start-up: the " + std::string(StartupStepName(step)) +
                           " step has a provider already; the second one is refused");
        return 0;
    }
    // LiveSlot judges a slot by its function, so an empty one would look unfilled; it is turned
    // away without a log line.
    if (!initialize) return 0;
    Slot& slot = m_slots[static_cast<std::size_t>(step)];
    slot = {};
    slot.initialize = std::move(initialize);
    slot.serial = m_nextSerial++;
    return slot.serial;
}

Subscription StartupServices::Provide(StartupStep step, std::function<void()> initialize) {
    const int serial = Fill(step, std::move(initialize));
    if (serial == 0) return {};
    std::weak_ptr<bool> alive = m_alive;
    return Subscription([this, alive, step, serial] {
        if (alive.expired()) return;
        Slot& held = m_slots[static_cast<std::size_t>(step)];
        // Clears only its own filling: a subscription with serial 3 leaves a slot refilled under
        // serial 4 alone.
        if (held.serial == serial) held = {};
    });
}

void StartupServices::ProvideFor(StartupStep step, const GameObject& owner, std::function<void()> initialize) {
    // The owner is recorded only after Fill succeeds; otherwise a refused call would tie the first
    // provider's slot to this owner.
    if (Fill(step, std::move(initialize)) == 0) return;
    Slot& slot = m_slots[static_cast<std::size_t>(step)];
    slot.owned = true;
    slot.owner = owner.AliveToken();
}

StartupServices::Slot* StartupServices::LiveSlot(StartupStep step) {
    Slot& slot = m_slots[static_cast<std::size_t>(step)];
    if (slot.owned && slot.owner.expired()) slot = {};
    return slot.initialize ? &slot : nullptr;
}

bool StartupServices::Has(StartupStep step) const {
    // The cast is needed because LiveSlot may empty a slot with a dead owner, so even this query
    // can change m_slots.
    return const_cast<StartupServices*>(this)->LiveSlot(step) != nullptr;
}

void StartupServices::Initialize(StartupStep step) {
    const Slot* slot = LiveSlot(step);
    if (!slot) {
        GameSystem::Log("Start-up: this build has no " + std::string(StartupStepName(step)) + " to start",
                        LogLevel::Debug);
        return;
    }
    // A copy: the provider may give up its slot while it starts.
    const std::function<void()> initialize = slot->initialize;
    // The slot stays filled, so a second call for the same step runs the provider again.
    initialize();
}

void StartupServices::UseServicesCheck(std::unique_ptr<PlatformServicesCheck> check) {
    // Null keeps the present check.
    if (check) m_check = std::move(check);
}

void StartupServices::CheckPlatformServices(std::function<void(ServicesStatus)> answered) {
    // Once OnDestroy has dropped the check, `answered` is not called.
    if (!m_check) return;
    const MainThreadPoster post = GetEngine().MainThread().Poster();
    // Shared so that copying the callbacks between threads does not copy the caller's function;
    // they capture no `this` either.
    auto shared = std::make_shared<std::function<void(ServicesStatus)>>(std::move(answered));
    // The platform's thread only posts: the answer is acted on in the next frame.
    m_check->CheckAndFixDependencies([post, shared](ServicesStatus status) {
        post.Post([shared, status] {
            if (*shared) (*shared)(status);
        });
    });
}

}  // namespace mivo
