/*
 * Range-checks the Latency setting when it is read and clamps it when it is written, so the audio
 * device gets a usable offset whatever the store holds.
 */
#include "chart/audio_offset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_system.h"
#include "core/setting_manager.h"
#include "platform/audio/audio_device.h"

namespace mivo {

bool AudioOffset::InRange(float milliseconds) {
    return std::isfinite(milliseconds) && milliseconds >= kMinMilliseconds && milliseconds <= kMaxMilliseconds;
}

float AudioOffset::Milliseconds() {
    const float stored = SettingManager::GetFloat(SettingName::Latency);
    if (InRange(stored)) return stored;
    GameSystem::Log("Latency " + std::to_string(stored) + " ms is outside " + std::to_string(kMinMilliseconds) +
                        " to " + std::to_string(kMaxMilliseconds) + " ms; playing with no audio offset",
                    LogLevel::Warning);
    return 0.0f;
}

void AudioOffset::Store(float milliseconds) {
    // NaN and infinities become 0, not the nearest limit; a finite 700 is stored as 500.
    const float value = std::isfinite(milliseconds) ? std::clamp(milliseconds, kMinMilliseconds, kMaxMilliseconds) : 0.0f;
    SettingManager::SetFloat(SettingName::Latency, value);
    SettingManager::SaveAll();
}

// The division turns milliseconds into seconds: 250 becomes 0.25.
void AudioOffset::Apply(AudioDevice& device) { device.SetLatencyOffset(Milliseconds() / 1000.0); }

}  // namespace mivo
