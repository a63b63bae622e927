/*
 * Delays a call on the engine's routine runner in real time, owned by GameSystem's object when
 * there is one.
 */
#include "ui/app_wide_delay.h"

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/routines/routine_runner.h"
#include "platform/ui/ui_node.h"

namespace mivo {

RoutineHandle StartAppWideDelay(Engine& engine, double seconds, std::function<void()> fn) {
    const GameObject* owner = nullptr;
    if (GameSystem* system = GameSystem::Instance()) owner = &system->GetGameObject();
    return engine.Routines().DelayCall(seconds, std::move(fn), TimeKind::Real, owner);
}

void UnblockButtonLater(Engine& engine, UiNode& button, double seconds) {
    // The node is looked up when the delay ends, because the button may be destroyed before then.
    StartAppWideDelay(engine, seconds, [button = UiNodeRef(&button)] {
        if (UiNode* node = button.Get()) node->interactable = true;
    });
}

}  // namespace mivo
