/*
 * Checks that the music and sound levels come out as the stored volume limited to 0 through 1 when
 * the matching switch is on, and as 0 when it is off.
 */
#include "core/audio_levels.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/setting_manager.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

TEST(AudioLevels, AreTheOnOffChoiceTimesTheVolume) {
    auto store = KeyValueStore::OpenInMemory();
    SettingManager::ResetDefaultsForTests();
    SettingManager::UseStore(store.get());
    struct Case {
        bool on;
        float volume;
        float level;
    };
    // The last two rows leave the range: 1.7 must come out as 1.0 and -0.2 as 0.0.
    const Case cases[] = {
        {true, 1.0f, 1.0f}, {true, 0.35f, 0.35f}, {false, 0.35f, 0.0f}, {true, 0.0f, 0.0f},
        {true, 1.7f, 1.0f}, {true, -0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SettingManager::SetBool(SettingName::Music, c.on);
        SettingManager::SetFloat(SettingName::MusicVolume, c.volume);
        SettingManager::SetBool(SettingName::Sound, c.on);
        SettingManager::SetFloat(SettingName::SoundVolume, c.volume);
        EXPECT_FLOAT_EQ(AudioLevels::Music(), c.level) << c.on << " " << c.volume;
        EXPECT_FLOAT_EQ(AudioLevels::Sound(), c.level) << c.on << " " << c.volume;
    }
    // The store is a local, so it is uninstalled before the end of the test destroys it.
    SettingManager::UseStore(nullptr);
    SettingManager::ResetDefaultsForTests();
}

}  // namespace
}  // namespace mivo
