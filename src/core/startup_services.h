#pragma once
// The app-wide services the splash scene brings up in its fixed order (coins,
// shop, catalogue; then, once the platform says it can, remote configuration,
// analytics and ads), as slots that the parts of the game providing them fill.
// A part fills its slot when the program wires it in and keeps the returned
// Subscription; filling a slot twice is a bug (an Error line, the first stays).
// A slot nobody filled is skipped with one Debug line, so a build without, say,
// ads starts all the same.
//
// It also owns the platform-services check (LocalServicesCheck unless a test
// hands in another) and carries its answer, which may come on any thread, to
// the main thread: nothing started from the answer touches game objects or the
// store from the platform's thread.
//
// One per engine, on an object kept across scene loads (the check may answer
// after the splash scene is gone); found through Engine::Services().

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/services/platform_services_check.h"

namespace mivo {

enum class StartupStep { Currency, Shop, Catalogue, RemoteConfig, Analytics, Ads, Count };

std::string_view StartupStepName(StartupStep step);

class StartupServices : public Component {
public:
    // The live one of the running engine, or null.
    static StartupServices* Instance();

    [[nodiscard]] Subscription Provide(StartupStep step, std::function<void()> initialize);
    // The same, for as long as `owner` lives (the object of the service it starts).
    void ProvideFor(StartupStep step, const GameObject& owner, std::function<void()> initialize);
    bool Has(StartupStep step) const;
    // Runs the step's provider, if any.
    void Initialize(StartupStep step);

    // Replaces the platform's check (tests: a slow one, a failing one).
    void UseServicesCheck(std::unique_ptr<PlatformServicesCheck> check);
    // Starts the check. `answered` runs on the main thread, at the start of the
    // first frame after the platform answered, even when the caller is gone by then.
    void CheckPlatformServices(std::function<void(ServicesStatus)> answered);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Slot {
        std::function<void()> initialize;
        int serial = 0;
        bool owned = false;                // served while `owner` lives
        std::weak_ptr<const bool> owner;
    };
    Slot* LiveSlot(StartupStep step);
    // Fills an empty slot; its serial, or 0 when refused.
    int Fill(StartupStep step, std::function<void()> initialize);
    std::array<Slot, static_cast<std::size_t>(StartupStep::Count)> m_slots;
    int m_nextSerial = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Subscription m_provided;
    std::unique_ptr<PlatformServicesCheck> m_check = std::make_unique<LocalServicesCheck>();
};

}  // namespace mivo
