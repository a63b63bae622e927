#pragma once
// The game keeps class-wide state between scenes: settings defaults, the
// bootstrap's values and log level, the chart reader's song, a few switches of the
// note field and the touch areas. Every fixture that runs game parts starts from a
// fresh start. The managers, the events' listeners and the slots' providers need no
// reset: they go with the engine (and the components) a test tears down.
#include "cats/cat_swipe_control.h"
#include "chart/mivo_midi_loader.h"
#include "core/game_system.h"
#include "core/log_level.h"
#include "core/setting_manager.h"
#include "notefield/eatable_move.h"

namespace mivo::test_support {

// Call first in SetUp. Verbose: every game log line through, for tests that
// check the lines they care about.
inline void ResetGameStatics(LogLevel logLevel = LogLevel::Verbose) {
    SettingManager::ResetDefaultsForTests();
    GameSystem::ResetForTests();
    GameSystem::SetConfiguredLogLevel(logLevel);
    Mivo_MidiLoader::ResetForTests();
    EatableMove::resync_count = 0;
    CatSwipeControl::isEnabled = true;
}

// Call last in TearDown, after the scene is gone.
inline void ClearGameSeams() {
    GameSystem::SetConfiguredLogLevel(LogLevel::None);
}

}  // namespace mivo::test_support
