#pragma once
// Shared set-up of the state machine tests: an engine with the scenes the machine
// reacts to, one live StatesManager, a recorder of the state changes, and a peer
// that puts the machine straight into any state (for the pair-by-pair map table).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "core/log_level.h"
#include "core/states_manager.h"
#include "support/states_manager_test_peer.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"

namespace mivo {

inline bool HasLine(const ScopedLogCapture& log, const std::string& line) {
    return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
}

// Every state the machine announces, in order.
class StateRecorder {
public:
    StateRecorder()
        : m_subscription(StatesManager::OnGameStateChanged.Subscribe([this](GameState s) { states.push_back(s); })) {}
    std::vector<GameState> states;

private:
    Subscription m_subscription;
};

class StatesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    StatesFixture() {
        // The machine's lines are Warnings and Errors of the game log: let them all through.
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
        engine.Scenes().Register("Loading", {});
        engine.Scenes().Register("Main", {});
        engine.Scenes().Register("Splash", {});
        engine.Scenes().Register("Gallery", {});
        GameObject& object = engine.GetWorld().CreateObject("StatesManager");
        machine = &object.AddComponent<StatesManager>();
        engine.RunFrame(kFrame);
    }
    ~StatesFixture() override {
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
        engine.GetTime().SetTimeScale(1);
    }

    void RunSeconds(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) engine.RunFrame(kFrame);
    }
    // The load happens at the end of the frame; the machine hears it then.
    void LoadScene(const char* name) {
        engine.Scenes().LoadScene(name);
        engine.RunFrame(kFrame);
    }
    void ReachActionPhase() {
        LoadScene("Main");
        RunSeconds(0.6);
        ASSERT_EQ(machine->GAMESTATE(), GameState::ActionPhase);
    }
    void ReachPlaying() {
        ReachActionPhase();
        machine->StartPlaying();
        ASSERT_EQ(machine->GAMESTATE(), GameState::Playing);
    }

    // Keeps the machine's lines off the test output; a test that checks lines
    // opens its own capture inside this one.
    ScopedLogCapture m_quiet;
    Engine engine;
    StatesManager* machine = nullptr;
};

}  // namespace mivo
