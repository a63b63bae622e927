#include "core/application_manager.h"

#include <string>

#include "platform/engine/component_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

int g_targetFrameRate = ApplicationManager::kDefaultFrameRate;

}  // namespace

int ApplicationManager::TargetFrameRate() { return g_targetFrameRate; }

void ApplicationManager::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1) {
        PlatformLog::Warning("ApplicationManager: target frame rate " + std::to_string(framesPerSecond) +
                             " refused; it stays " + std::to_string(g_targetFrameRate));
        return;
    }
    g_targetFrameRate = framesPerSecond;
}

ApplicationManager* ApplicationManager::Instance() { return LiveService<ApplicationManager>(); }

void ApplicationManager::Awake() {
    SetTargetFrameRate(kDefaultFrameRate);
    if (!ProvideSelf(*this, m_provided)) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void ApplicationManager::OnDestroy() {
    m_provided.Reset();
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    if (!HoldsService(*this)) return;
    OnApplicationPause.Raise(!hasFocus);
}

}  // namespace mivo
