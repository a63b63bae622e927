#include "ui/app_wide_delay.h"

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"
#include "ui/button_control.h"

namespace mivo {

RoutineHandle StartAppWideDelay(Engine& engine, double seconds, std::function<void()> fn) {
    const GameObject* owner = nullptr;
    if (GameSystem* system = GameSystem::Instance()) owner = &system->GetGameObject();
    return engine.Routines().DelayCall(seconds, std::move(fn), TimeKind::Real, owner);
}

void UnblockButtonLater(Engine& engine, ButtonControl& button, double seconds) {
    StartAppWideDelay(engine, seconds, [control = &button, alive = button.AliveToken()] {
        if (!alive.expired()) control->SetInteractable(true);
    });
}

}  // namespace mivo
