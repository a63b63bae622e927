#include "core/audio_levels.h"

#include <algorithm>
#include <cmath>

#include "core/setting_manager.h"

namespace mivo {
namespace {

float Level(SettingName onOff, SettingName volume) {
    if (!SettingManager::GetBool(onOff)) return 0.0f;
    const float value = SettingManager::GetFloat(volume);
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

float AudioLevels::Music() { return Level(SettingName::Music, SettingName::MusicVolume); }
float AudioLevels::Sound() { return Level(SettingName::Sound, SettingName::SoundVolume); }

}  // namespace mivo
