#pragma once
// The app's frame-rate target and the forwarding of application pause to the
// advertising service.
//
// TargetFrameRate() is the frame rate the game asks the running engine for
// (Engine::SetTargetFrameRate): the window backend holds it when it is below the
// display's rate; the headless backend runs fixed steps whatever it says. Set to 60
// whenever an ApplicationManager is created; the lag simulator moves it while it
// runs. It belongs to the engine, so a new engine starts at 60 again.
//
// One live instance, kept across scene loads; a later copy destroys its own
// object (after setting the frame rate, as the first one did).

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class ApplicationManager : public Component {
public:
    static constexpr int kDefaultFrameRate = 60;

    static int TargetFrameRate();
    // Values below 1 are refused with a Warning line (the target stays).
    static void SetTargetFrameRate(int framesPerSecond);

    // Raised with true when the app goes to the background and false when it
    // returns (our platform reports this as the loss and return of focus). The ads
    // manager subscribes and passes the flag on to the ad-mediation service.
    static inline Event<bool> OnApplicationPause;

    static ApplicationManager* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
};

}  // namespace mivo
