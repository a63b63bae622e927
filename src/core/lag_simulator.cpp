/*
 * Update steers the target frame rate through ApplicationManager, with t carrying the cycle's
 * position from one frame to the next.
 */
#include "core/lag_simulator.h"

#include "core/application_manager.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/engine.h"

namespace mivo {

void LagSimulator::Update() {
    if (!SettingManager::GetBool(SettingName::LagSimulator)) {
        ApplicationManager::SetTargetFrameRate(kSteadyFrameRate);
        return;
    }
    t += GetEngine().GetTime().DeltaTime();
    if (t > n) {
        std::uniform_int_distribution<int> lag(kLowestLagFrameRate, kHighestLagFrameRate);
        ApplicationManager::SetTargetFrameRate(lag(m_random));
    }
    // Comes after the random pick so that 60 replaces it on the cycle's last frame.
    if (t > n + d) {
        t = 0.0f;
        ApplicationManager::SetTargetFrameRate(kSteadyFrameRate);
    }
}

}  // namespace mivo
