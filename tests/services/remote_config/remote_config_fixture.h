#pragma once
// One start of the game's remote configuration: an engine with an in-memory
// store (kept across "restarts" of the engine, as a phone keeps its store), the
// settings store on it, a fake calendar clock and a local HTTP server to fetch from.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "services/remote_config.h"
#include "support/game_statics.h"
#include "support/local_http_server.h"

namespace mivo::test_support {

class RemoteConfigStart : public testing::Test {
protected:
    static constexpr std::int64_t kDay = 24 * 60 * 60;
    static constexpr std::int64_t kFirstStart = 1'800'000'000;  // a calendar second, any will do

    void SetUp() override {
        ResetGameStatics(LogLevel::None);
        SettingManager::UseStore(store.get());
        Restart();
    }
    void TearDown() override {
        engine.reset();
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        ClearGameSeams();
    }

    // A new engine on the same store, as the next start of the game: the settings
    // defaults are the built-in ones again.
    void Restart() {
        engine.reset();
        SettingManager::ResetDefaultsForTests();
        SettingManager::UseStore(store.get());
        engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
        GameObject& object = engine->GetWorld().CreateObject("RemoteConfig");
        config = &object.AddComponent<RemoteConfig>();
        config->UseWallClock([this] { return now; });
        HttpOptions options;
        options.timeout = std::chrono::milliseconds(400);
        config->UseHttpOptions(options);
        Frame();
    }

    void Frame() { engine->RunFrame(1.0 / 60); }

    // Frames until the values are applied; the fetch runs on its own thread, so
    // this waits on the real clock, but never longer than `limit`.
    bool RunUntilReady(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!RemoteConfig::IsReady()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
        }
        return true;
    }

    // Initialize from `path` on the server, then frames until ready.
    void StartFrom(const std::string& path) {
        config->UseSource(server.Url(path));
        config->Initialize();
        ASSERT_TRUE(RunUntilReady());
    }

    // Every start logs its values; the tests that read lines capture their own.
    ScopedLogCapture quiet;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine;
    RemoteConfig* config = nullptr;
    std::int64_t now = kFirstStart;
    test::LocalHttpServer server;
};

}  // namespace mivo::test_support
