#include "core/application_manager.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

ApplicationManager* g_instance = nullptr;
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

ApplicationManager* ApplicationManager::Instance() { return g_instance; }

void ApplicationManager::Awake() {
    SetTargetFrameRate(kDefaultFrameRate);
    if (g_instance && g_instance != this) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    g_instance = this;
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void ApplicationManager::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    if (g_instance != this) return;
    OnApplicationPause.Raise(!hasFocus);
}

}  // namespace mivo
