#pragma once
// Shared by the app-service tests: an engine over an in-memory store installed as
// the settings store, and every class-wide service back to a fresh process.

#include <gtest/gtest.h>

#include <memory>

#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/queue_manager.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace mivo::services_test {

inline constexpr double kFrame = 1.0 / 60;

inline void ResetClassWideServices() {
    SettingManager::UseStore(nullptr);
    SettingManager::ResetDefaultsForTests();
    GameSystem::ResetForTests();
    QueueManager::ClearForTests();
    BackPressHandler::ClearListenersForTests();
}

class ServicesTest : public testing::Test {
protected:
    ServicesTest() {
        ResetClassWideServices();
        SettingManager::UseStore(store.get());
    }
    ~ServicesTest() override {
        engine.reset();  // objects go first, while the store still exists
        ResetClassWideServices();
    }

    // Runs one frame, with the back key pressed in it when asked.
    void Frame(bool backPressed = false) {
        Input& input = engine->GetInput();
        input.BeginFrame();
        if (backPressed) input.KeyDown(Key::Back);
        engine->RunFrame(kFrame);
        if (backPressed) input.KeyUp(Key::Back);
    }

    World& GetWorld() { return engine->GetWorld(); }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
};

}  // namespace mivo::services_test
