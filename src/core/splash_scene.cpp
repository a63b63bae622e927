/*
 * Starts the app's services, fills the loading bar over time and moves on to the main scene. Start
 * runs the first steps in order, then launches two independent paths: the Progress routine, which
 * ends in the scene change, and the services check, whose answer starts the remaining steps.
 * Neither waits for the other, so the answer may find this component destroyed; OnServicesChecked
 * is therefore static and takes a life token beside the pointer.
 */
#include "core/splash_scene.h"

#include <algorithm>
#include <string>

#include "core/application_manager.h"
#include "core/game_system.h"
#include "core/startup_services.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

void SendFnEvent(std::string_view name) { StatesManager::OnFnEvent.Raise(name); }

void Initialize(StartupStep step) {
    if (StartupServices* services = StartupServices::Instance()) services->Initialize(step);
}

}  // namespace

void SplashScene::Start() {
    if (GameSystem* system = GameSystem::Instance()) {
        system->Initialize();
    } else {
        PlatformLog::Error("Splash: no GameSystem object to initialise; the stored version and settings stay unread");
    }
    Initialize(StartupStep::Currency);
    Initialize(StartupStep::Shop);
    SetProgress(0.0f);
    // Reset before the routine starts, because Progress counts on from the value it finds.
    elapsedTime = 0.0f;
    ApplicationManager::SetTargetFrameRate(60);
    Initialize(StartupStep::Catalogue);
    GetEngine().Routines().Start(Progress(), &GetGameObject());
    LoadServices();
}

void SplashScene::SetProgress(float amount) {
    if (progressBar) progressBar->SetFillAmount(amount);
}

Routine SplashScene::Progress() {
    // No loading time (a start straight into the game): the next scene comes at
    // the end of this very frame, as if there were no start-up scene.
    if (loadingTimeout <= 0) {
        SetProgress(1.0f);
        if (!test) StartGame();
        co_return;
    }
    // With a timeout of 2 and frames of 0.5 s, the fourth pass brings elapsedTime to 2.0 and fills
    // the bar. 2.0 still passes this test, so a fifth pass reaches 2.5, which the clamp holds at
    // 1, and the loop ends a frame later.
    while (elapsedTime <= loadingTimeout) {
        elapsedTime += GetEngine().GetTime().DeltaTime();
        SetProgress(std::clamp(elapsedTime / loadingTimeout, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (!test) StartGame();
}

void SplashScene::StartGame() {
    SendFnEvent("fn_loading_end");
    GetEngine().Scenes().LoadScene(mainScene);
}

void SplashScene::LoadServices() {
    StartupServices* services = StartupServices::Instance();
    if (!services) {
        PlatformLog::Error("Splash: no start-up services; remote configuration, analytics and ads stay off");
        return;
    }
    // Taken while the object still lives; the callback only hands `this` on and does not
    // dereference it.
    std::weak_ptr<const bool> alive = GetGameObject().AliveToken();
    services->CheckPlatformServices(
        [alive, this](ServicesStatus status) { OnServicesChecked(status, alive, this); });
}

void SplashScene::OnServicesChecked(ServicesStatus status, std::weak_ptr<const bool> alive, SplashScene* splash) {
    if (status != ServicesStatus::Available) {
        PlatformLog::Error("Could not resolve all platform service dependencies: " +
                           std::string(ServicesStatusName(status)) + " (status " +
                           std::to_string(static_cast<int>(status)) + ")");
        return;
    }
    Initialize(StartupStep::RemoteConfig);
    Initialize(StartupStep::Analytics);
    StatesManager::OnAdsLocation.Raise("loading");
    SendFnEvent("fn_loading_start");
    // The token must be tested before `splash` is touched, and this write is the only use of it
    // here.
    if (!alive.expired()) splash->servicesAvailable = true;
    Initialize(StartupStep::Ads);
}

}  // namespace mivo
