#pragma once
// An engine over an in-memory settings store, with the game log fully open, for
// the gameplay tuning values.

#include <gtest/gtest.h>

#include <memory>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo {

using Tuning = GameplaySceneTesterSetting;

class TuningFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    TuningFixture() {
        SettingManager::ResetDefaultsForTests();
        SettingManager::UseStore(store.get());
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
    }
    ~TuningFixture() override {
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
        SettingManager::UseStore(nullptr);
    }

    // A fresh tuning object, as the gameplay scene makes it.
    Tuning& CreateTuning(const char* name = "Tuning") {
        return engine.GetWorld().CreateObject(name).AddComponent<Tuning>();
    }

    ScopedLogCapture m_quiet;  // keeps the game log off the test output
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Engine engine{EngineServices{.store = store.get()}};
};

inline bool HasLine(const ScopedLogCapture& log, const std::string& line) {
    for (const std::string& l : log.Lines()) {
        if (l == line) return true;
    }
    return false;
}

}  // namespace mivo
