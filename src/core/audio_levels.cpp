#include "core/audio_levels.h"

#include <algorithm>

#include "core/setting_manager.h"

namespace mivo {
namespace {

float Level(SettingName onOff, SettingName volume) {
    if (!SettingManager::GetBool(onOff)) return 0.0f;
    // The store refuses NaN, so the clamp sees a number.
    return std::clamp(SettingManager::GetFloat(volume), 0.0f, 1.0f);
}

}  // namespace

float AudioLevels::Music() { return Level(SettingName::Music, SettingName::MusicVolume); }
float AudioLevels::Sound() { return Level(SettingName::Sound, SettingName::SoundVolume); }

}  // namespace mivo
