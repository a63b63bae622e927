// The game's core services together in the headless host, on its virtual clock:
// the state machine kept across loads, the scene-scoped tuning values replaced on
// every reload, settings on the host's store, focus changes scripted like a player
// switching apps.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/store/key_value_store.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Plays the start of the game through a real HeadlessHost: SetUp resets the process-wide settings
// and game state, points the settings at the host's store, loads "Main" and steps one frame, so
// each test begins in Home. Tests then move the virtual clock with RunUntil, which takes an
// absolute time, and read the state machine through State() or the changes collected in seen.
class CoreFlow : public testing::Test {
protected:
    void SetUp() override {
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
        // A data folder the host creates itself, as on a first start.
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, dataDir.string()});
        SettingManager::UseStore(&host->Store());
        Engine& engine = host->GetEngine();
        engine.Scenes().Register("Main", [](World& world) {
            if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
            world.CreateObject("SyncBar").SetTag("SyncBar");
            world.CreateObject("Tuning").AddComponent<GameplaySceneTesterSetting>();
        });
        // Subscribed before the load so that the change to Home is recorded as well.
        subscription = StatesManager::OnGameStateChanged.Subscribe([this](GameState s) { seen.push_back(s); });
        engine.Scenes().LoadScene("Main");
        host->StepFrame();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is dropped before the host is torn down and can
        // no longer write to seen.
        subscription.Reset();
        host.reset();
        SettingManager::UseStore(nullptr);
    }
    // Needs Main to have been loaded, since the instance is used without a null check.
    GameState State() const { return StatesManager::Instance()->GAMESTATE(); }

    test_support::TempFolder folder;
    const std::filesystem::path dataDir = folder.Path() / "data";
    std::unique_ptr<HeadlessHost> host;
    Subscription subscription;
    std::vector<GameState> seen;
};

TEST_F(CoreFlow, LoadingMainLeadsThroughHomeToActionPhaseAndPlay) {
    EXPECT_EQ(State(), GameState::Home);
    host->RunUntil(0.4);
    EXPECT_EQ(State(), GameState::Home) << "Home lasts half a second";
    host->RunUntil(0.6);
    EXPECT_EQ(State(), GameState::ActionPhase);
    StatesManager::Instance()->StartPlaying();
    EXPECT_EQ(State(), GameState::Playing);
    // The exact list also catches a repeated or extra change that reading State() at a few moments
    // would miss.
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Home, GameState::ActionPhase, GameState::Playing}));
}

TEST_F(CoreFlow, SwitchingAwayMidSongFreezesTheGameAndComesBackPaused) {
    host->RunUntil(0.6);
    StatesManager::Instance()->StartPlaying();
    // With the clock near 0.6, focus is lost at about 1.1 and returns at 4.1; the checks run at
    // about 2.1 and 4.3.
    const double away = host->VirtualTime() + 0.5;
    host->Script({ScriptedInput::Focus(away, false), ScriptedInput::Focus(away + 3.0, true)});
    host->RunUntil(away + 1.0);
    // Only the game's time scale stops. The host's virtual clock runs on, or the scripted return
    // would never be reached.
    EXPECT_EQ(host->GetEngine().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(State(), GameState::Playing) << "nothing changes while away";
    host->RunUntil(away + 3.2);
    EXPECT_EQ(State(), GameState::Paused);
    // The scale is back to 1 although the game is paused: the pause is held by the state, not by
    // stopped time.
    EXPECT_EQ(host->GetEngine().GetTime().TimeScale(), 1.0f);
}

TEST_F(CoreFlow, SavingSettingsReloadsMainWithFreshSceneObjectsAndTheSameStateMachine) {
    host->RunUntil(0.6);
    // Kept to compare identity after the reload: the same object must survive it.
    StatesManager* machine = StatesManager::Instance();
    GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    ASSERT_NE(tuning, nullptr);

    GameplaySceneTesterSetting::SetNotesMoveSpeed(8.0f);
    SettingManager::SaveAll();
    SettingManager::ApplySettings();
    machine->ReloadScene();
    host->StepFrame();
    EXPECT_EQ(StatesManager::Instance(), machine);
    EXPECT_NE(GameplaySceneTesterSetting::Instance(), nullptr);
    EXPECT_EQ(State(), GameState::Home);
    // The clock is already past 0.6, so the target is counted from now; a plain 0.6 would leave no
    // time for Home to end.
    host->RunUntil(host->VirtualTime() + 0.6);
    EXPECT_EQ(State(), GameState::ActionPhase);

    // The saved value is on disk: a fresh store over the same file reads it back.
    auto reopened = KeyValueStore::Open((dataDir / kStoreFileName).string());
    // The host is still running, so the value must have reached the file by now and not only at
    // shutdown.
    EXPECT_FLOAT_EQ(reopened->GetFloat("MoveSpeed"), 8.0f);
}

}  // namespace
}  // namespace mivo
