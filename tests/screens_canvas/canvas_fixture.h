/*
 * Turns a CanvasSetup into stored settings, starts a play run with them and gives tests short ways
 * to drive it and look at it. Input is scripted at the host's virtual time and takes effect as
 * that time runs, so helpers either advance it themselves or leave that to the caller. States are
 * reached by playing, or set directly through the test peer when the road there does not matter.
 * What a test reads comes from the live game's singletons, looked up on each call.
 */
#pragma once
// The whole game in the headless host with a built-in song, past the tutorial
// unless asked, read through the gameplay canvas and the UI a player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_scene.h"
#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "e2e/play_fixture.h"
#include "platform/headless/headless_host.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "services/analytics/track_counter.h"
#include "support/states_manager_test_peer.h"
#include "ui/screens/canvas_menu_gameplay.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/revive_screen.h"

namespace mivo::canvas_test {

struct CanvasSetup {
    std::string song = "caramel_catwalk";
    bool tutorialPassed = true;
    int resultsShown = 0;  // the song_result counter of earlier plays
    int lives = 3;
    // Three cases: empty writes no key at all, while false and true store 0 and 1.
    std::optional<bool> songsHintPassed;
    std::function<void()> settings;  // more settings before the scene loads
    bool autoplay = false;
};

class CanvasGame {
public:
    explicit CanvasGame(const CanvasSetup& setup = {}) {
        test_support::PlaySetup play;
        play.song = setup.song;
        play.autoplay = setup.autoplay;
        // The setup is captured by copy, so the lambda does not depend on the caller's object,
        // which may be a temporary.
        play.settings = [setup] {
            SettingManager::SetBool(SettingName::TutorialPassed, setup.tutorialPassed);
            SettingManager::SetInt(SettingName::LifeCount, setup.lives);
            KeyValueStore& store = SettingManager::Store();
            store.SetInt(TrackCounter::BuildKey("song_result"), setup.resultsShown);
            if (setup.songsHintPassed) store.SetInt("Tutorial_Songs", *setup.songsHintPassed ? 1 : 0);
            // Runs last, so a test's own settings win over the values written above.
            if (setup.settings) setup.settings();
        };
        run = std::make_unique<test_support::PlayRun>(play);
    }

    HeadlessHost& Host() { return *run->host; }
    Engine& GetEngine() { return Host().GetEngine(); }
    UiSystem& Ui() { return *UiSystem::Of(GetEngine()); }
    StatesManager& States() { return *StatesManager::Instance(); }
    // Dereferenced unchecked, like the other accessors: the scene must have made its canvas before
    // this is called.
    CanvasMenuGameplay& Canvas() { return *CanvasMenuGameplay::Instance(); }
    PauseScreen& Pause() { return *Canvas().pauseScreen; }
    ReviveScreen& Revive() { return *Canvas().reviveScreen; }
    GameState State() { return States().GAMESTATE(); }

    void RunFor(double seconds) { Host().RunUntil(Host().VirtualTime() + seconds); }
    bool RunUntilState(GameState state, double seconds) { return run->RunUntilState(state, seconds); }
    // The home menu: the action phase that follows Home, the game listening.
    void ToHomeMenu() {
        // A failed ASSERT leaves only this helper, not the test; a caller that must stop too wraps
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(RunUntilState(GameState::ActionPhase, 10));
        RunFor(0.6);
    }
    // Both changes carry the same time stamp and no time is run here. Passing one key twice
    // changes just that key.
    void Keys(Key a, Key b, bool down) {
        Host().Script({ScriptedInput::KeyChange(Host().VirtualTime(), a, down),
                       ScriptedInput::KeyChange(Host().VirtualTime(), b, down)});
    }
    void PressKey(Key key) {
        Host().Script({ScriptedInput::KeyChange(Host().VirtualTime(), key, true)});
        // At 60 frames a second 0.05 s is three frames, so press and release fall in different
        // frames and the game sees both.
        RunFor(0.05);
        Host().Script({ScriptedInput::KeyChange(Host().VirtualTime(), key, false)});
        RunFor(0.05);
    }
    // Play started with both sides held (A and Right: the cats may eat or not).
    void StartPlaying(double songSeconds) {
        ToHomeMenu();
        // The keys stay down when the helper returns; the revive tests count on that to reach a
        // miss with no further input.
        Keys(Key::A, Key::Left, true);
        ASSERT_TRUE(RunUntilState(GameState::Playing, 5));
        RunFor(songSeconds);
    }
    // The state as if the machine had got there, then a change through its map.
    bool Enter(GameState from, GameState last, GameState to) {
        StatesManagerTestPeer::PutInState(States(), from, last);
        return StatesManagerTestPeer::Request(States(), to);
    }
    bool Visible(const char* id) { return Ui().FindVisibleById(id) != nullptr; }
    bool TextVisible(const std::string& text) { return Ui().FindVisibleText(text) != nullptr; }
    bool Tap(const char* idOrText) {
        // The id is tried first, then the visible text, so buttons without a known id can be
        // tapped by their label. False means nothing matched or the press was not taken.
        const UiNode* node = Ui().FindVisibleById(idOrText);
        if (!node) node = Ui().FindVisibleText(idOrText);
        return node && Ui().Press(*node);
    }
    bool ListensToBackKey(IBackPressListener* listener) {
        const auto& all = BackPressHandler::Listeners();
        return std::find(all.begin(), all.end(), listener) != all.end();
    }
    int StoredCount(const char* event) { return SettingManager::Store().GetInt(TrackCounter::BuildKey(event), 0); }
    // MIVO_KEEP_SCREENSHOTS=DIR keeps them for a look.
    std::string Shot(const std::string& name) {
        std::filesystem::path path = run->folder.Path() / name;
        // The kept path replaces the one in the run's folder, so a single file is written and the
        // returned path is the one to read.
        if (const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS")) path = std::filesystem::path(keep) / name;
        EXPECT_TRUE(Host().SaveScreenshot(path.string()));
        return path.string();
    }

    // The accessors reach the host through this, so references they return must not outlive the
    // CanvasGame.
    std::unique_ptr<test_support::PlayRun> run;
};

}  // namespace mivo::canvas_test
