#pragma once
// The start-up scene's controller. When its object starts it brings up the
// app-wide services in a fixed order:
//   1. GameSystem::Initialize()
//   2. coins, 3. shop (StartupServices slots)
//   4. progress bar 0, elapsedTime 0, target frame rate 60
//   5. the catalogue (slot; it begins loading its song lists)
//   6. the progress routine
//   7. LoadServices(): the platform-services check, answered asynchronously;
//      when the platform is usable: remote configuration, analytics (ads
//      location "loading", funnel event fn_loading_start), servicesAvailable,
//      ads. Any other answer is logged as an error naming it, and none of the
//      three starts in this run.
// The progress routine fills the bar over loadingTimeout seconds of frames, then
// StartGame() sends fn_loading_end and loads mainScene, unless `test` is set
// (with a loading time of 0, at the end of the splash's first frame). It
// waits for nothing else: a slow services check answers after "Main" is there
// (and its funnel events then come in that order).
//
// The check's answer may come on the platform's thread; StartupServices carries
// it to the main thread, and what it starts runs there even when the splash
// scene is gone by then.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/routines/routine.h"
#include "platform/services/platform_services_check.h"

namespace mivo {

// What the splash fills: a picture whose visible part follows an amount 0..1.
class ProgressFill {
public:
    virtual ~ProgressFill() = default;
    virtual void SetFillAmount(float amount) = 0;
};

class SplashScene : public Component {
public:
    static constexpr const char* kSceneName = "Splash";

    // Scene values.
    int sceneIndex = 1;  // kept for the scene's data; the start-up does not use it
    float loadingTimeout = 2.0f;
    ProgressFill* progressBar = nullptr;
    bool test = false;  // true: the bar fills and the start-up scene stays
    std::string mainScene = "Main";

    // State.
    float elapsedTime = 0.0f;
    bool servicesAvailable = false;

    // Sends fn_loading_end and loads mainScene.
    void StartGame();

protected:
    void Start() override;

private:
    Routine Progress();
    void LoadServices();
    void SetProgress(float amount);
    // Runs on the main thread once the platform answered; `splash` is gone when
    // the answer came after "Main" loaded.
    static void OnServicesChecked(ServicesStatus status, std::weak_ptr<const bool> alive, SplashScene* splash);
};

}  // namespace mivo
