#pragma once
// Shared by the app-service tests: an engine over an in-memory store installed as
// the settings store, every class-wide service back to a fresh process, and a log
// capture that keeps each line's severity.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/queue_manager.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"

namespace mivo::services_test {

inline constexpr double kFrame = 1.0 / 60;

struct LogLine {
    LogSeverity severity;
    std::string message;
};

class SeverityLog {
public:
    SeverityLog() {
        m_previous = PlatformLog::SetSink(
            [this](LogSeverity severity, std::string_view message) { m_lines.push_back({severity, std::string(message)}); });
    }
    ~SeverityLog() { PlatformLog::SetSink(std::move(m_previous)); }
    SeverityLog(const SeverityLog&) = delete;
    SeverityLog& operator=(const SeverityLog&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    LogSink m_previous;
};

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
