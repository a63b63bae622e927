#pragma once
// The whole game in the headless host, started as `mivocats --headless` starts
// it: the app services, the gameplay scene "Main" with the current song, and,
// when asked, the built-in player on the real input path. A trace of the run is
// written to a temp file so tests can read the game's own events.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/auto_player.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "chart/mivo_midi_loader.h"
#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/game_trace_listener.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

inline const std::vector<std::string>& BuiltInSongs() {
    static const std::vector<std::string> songs = {"paw_practice",    "marshmallow_catnap", "strawberry_whiskers",
                                                   "caramel_catwalk", "mochi_moon_parade",  "sprinkle_dash"};
    return songs;
}

struct PlaySetup {
    std::string song;
    bool autoplay = true;
    // Settings written before the scene loads (as the tuning panel would).
    std::function<void()> settings;
    // Uneven frames; empty: 60 frames per second.
    std::function<double(long long)> frameStep;
};

class PlayRun {
public:
    explicit PlayRun(const PlaySetup& setup) {
        ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, (folder.Path() / "data").string()});
        host->frameStep = setup.frameStep;
        EXPECT_TRUE(GameTrace::Open(TracePath()));
        m_traceListener = std::make_unique<GameTraceListener>();
        CommandLine options;
        options.logLevel = "none";
        Engine& engine = host->GetEngine();
        StartAppServices(engine, options);
        if (setup.settings) setup.settings();
        RegisterMainScene(engine, MainSceneOptions{setup.song, setup.autoplay});
        StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0});
    }
    ~PlayRun() {
        m_traceListener.reset();
        GameTrace::Close();
        host.reset();
        SettingManager::UseStore(nullptr);
        ClearGameSeams();
    }

    GameState State() const { return StatesManager::Instance()->GAMESTATE(); }
    std::string TracePath() const { return (folder.Path() / "trace.jsonl").string(); }

    // Runs frames until `done` holds or `maxSeconds` of game time have passed.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = host->VirtualTime() + maxSeconds;
        while (host->VirtualTime() < end) {
            host->StepFrame();
            if (done()) return true;
        }
        return false;
    }
    bool RunUntilState(GameState state, double maxSeconds) {
        return RunUntil([&] { return State() == state; }, maxSeconds);
    }

    // Every trace line so far with this event name.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(TracePath());
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_discarded() && event.value("event", "") == name) out.push_back(std::move(event));
        }
        return out;
    }

    TempFolder folder;
    std::unique_ptr<HeadlessHost> host;

private:
    std::unique_ptr<GameTraceListener> m_traceListener;
};

}  // namespace mivo::test_support
