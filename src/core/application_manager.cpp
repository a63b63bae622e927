/*
 * Keeps the frame-rate target in the running engine, not in a member, and turns focus changes into
 * pause events. Awake sets the default target, then tries to claim the service; the holder
 * survives scene loads and a refused copy is destroyed. Only the holder raises the pause event.
 */
#include "core/application_manager.h"

#include <string>

#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {

int ApplicationManager::TargetFrameRate() {
    const Engine* engine = Engine::Current();
    // No engine and a target of 0 or less both read as the default.
    const int asked = engine ? engine->TargetFrameRate() : 0;
    return asked > 0 ? asked : kDefaultFrameRate;
}

void ApplicationManager::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1) {
        PlatformLog::Warning("ApplicationManager: target frame rate " + std::to_string(framesPerSecond) +
                             " refused; it stays " + std::to_string(TargetFrameRate()));
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        PlatformLog::Warning("ApplicationManager: target frame rate " + std::to_string(framesPerSecond) +
                             " with no running engine; ignored");
        return;
    }
    engine->SetTargetFrameRate(framesPerSecond);
}

ApplicationManager* ApplicationManager::Instance() { return LiveService<ApplicationManager>(); }

void ApplicationManager::Awake() {
    SetTargetFrameRate(kDefaultFrameRate);
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        // Leaves before KeepAcrossLoads, which would otherwise also mark the refused copy to
        // survive scene loads.
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void ApplicationManager::OnDestroy() {
    m_provided.Reset();
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    // Without this check a second copy could raise the same change again.
    if (!HoldsService(*this)) return;
    OnApplicationPause.Raise(!hasFocus);
}

}  // namespace mivo
