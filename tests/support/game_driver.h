#pragma once
// The whole game as a player meets it, on either backend: the program's own
// start-up (app services, the gameplay scene with the short flow song), driven by
// keys and focus changes through the backend's input path, and read back as a
// player sees it (state, score, lives, the texts on screen, the song clock).
//
// HeadlessDriver (tests/e2e) feeds the headless host's script; the window flow
// tests feed SDL's event queue. The flows themselves (play_flows.h) are written
// once against this interface.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/auto_player.h"
#include "app/command_line.h"
#include "app/current_song_loader.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "playback/mivo_song_player.h"

namespace mivo::test_support {

class GameDriver {
public:
    virtual ~GameDriver() = default;

    virtual Engine& GetEngine() = 0;
    virtual void KeyChange(Key key, bool down) = 0;
    virtual void Focus(bool gained) = 0;
    // The mouse button down or up, or the mouse moving with it held, at a point of
    // the game screen (pixels, origin bottom-left).
    virtual void MouseChange(PointerPhase phase, Vec2 gamePixels) = 0;
    // Text typed on the keyboard (or committed by an IME) into the field that edits.
    virtual void TypeText(const std::string& utf8) = 0;
    // Draws the frame as it is now and writes it as PNG (the backend's own drawing).
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Runs frames until `done` holds (checked after each frame) or `maxSeconds` of
    // the game's real time have passed; true when `done` held.
    virtual bool RunUntil(const std::function<bool()>& done, double maxSeconds) = 0;
    // The window (or the headless picture) becomes width x height, as a player
    // dragging the window's corner makes it; the game hears it on a later frame.
    virtual void Resize(int width, int height) = 0;

    // --- Set-up shared by both backends: as the program starts the game.
    void StartGame(bool autoplay) { StartGame(autoplay, CommandLine{}, 0); }
    // With the program's options (a remote-configuration source) and the splash's loading time.
    void StartGame(bool autoplay, CommandLine options, double splashSeconds) {
        options.logLevel = "none";
        Engine& engine = GetEngine();
        StartAppServices(engine, options);
        RegisterMainScene(engine, MainSceneOptions{"", autoplay});
        StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), static_cast<float>(splashSeconds)});
    }

    // --- Doing ----------------------------------------------------------------------
    void Hold(Key a, Key b) {
        KeyChange(a, true);
        KeyChange(b, true);
    }
    void Release(Key a, Key b) {
        KeyChange(a, false);
        KeyChange(b, false);
    }
    void PressBack() {
        KeyChange(Key::Back, true);
        RunFor(0.05);
        KeyChange(Key::Back, false);
        RunFor(0.05);
    }
    // A tap as a player's: down, a few frames, up, at the element's tap point.
    // False (with a test failure) when the element is not there to tap.
    bool TapUi(const std::string& idOrText) {
        UiSystem* ui = UiSystem::Of(GetEngine());
        const UiNode* node = ui ? ui->FindVisibleById(idOrText) : nullptr;
        if (ui && !node) node = ui->FindVisibleText(idOrText);
        const std::optional<Vec2> at = node ? ui->TapPoint(*node) : std::nullopt;
        EXPECT_TRUE(at.has_value()) << "nothing visible to tap with the id or text '" << idOrText << "'";
        if (!at) return false;
        MouseChange(PointerPhase::Down, *at);
        RunFor(0.05);
        MouseChange(PointerPhase::Up, *at);
        RunFor(0.05);
        return true;
    }
    void PressKey(Key key) {
        KeyChange(key, true);
        RunFor(0.05);
        KeyChange(key, false);
        RunFor(0.05);
    }
    // The song chosen in the running game, through the scene's song loader.
    void ChangeSong(const std::string& id) {
        GameObject* loader = GetEngine().GetWorld().FindByName("CurrentSongLoader");
        ASSERT_NE(loader, nullptr) << "the gameplay scene has no song loader";
        loader->GetComponent<CurrentSongLoader>()->ChangeSong(id);
    }
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // For what another thread answers (the platform services check, a worker):
    // runs frames until `done` holds or `maxRealSeconds` of wall-clock time have
    // passed, however fast the backend's own clock runs (headless time is virtual,
    // and a loaded machine may keep the answering thread waiting).
    bool RunUntilAnswered(const std::function<bool()>& done, double maxRealSeconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunUntil([] { return true; }, 1.0);  // one frame
        }
        return true;
    }
    bool RunUntilState(GameState state, double maxSeconds) {
        return RunUntil([&] { return State() == state; }, maxSeconds);
    }

    // --- Seeing ---------------------------------------------------------------------
    GameState State() {
        const StatesManager* states = StatesManager::Instance();
        return states ? states->GAMESTATE() : GameState::None;
    }
    int Score() { return CurrentPlaySummary().score; }
    int Lives() { return CurrentPlaySummary().lives; }
    double SongClock() {
        Mivo_SongPlayer* player = Mivo_SongPlayer::Instance();
        return player ? player->GetSongClock() : 0.0;
    }
    // The text of the named label while it is on screen; empty when it is not.
    std::string VisibleText(const std::string& objectName) {
        const GameObject* object = GetEngine().GetWorld().FindByName(objectName);
        if (!object || !object->ActiveInHierarchy()) return "";
        const TextRenderer* text = object->GetComponent<TextRenderer>();
        return text && text->Enabled() ? text->text : "";
    }
    AutoPlayer* Player() { return AutoPlayer::Instance(); }
    // The text of the UI text with this id while it is on screen; empty when it is not.
    std::string UiTextOf(const std::string& id) {
        UiSystem* ui = UiSystem::Of(GetEngine());
        const auto* text = ui ? dynamic_cast<const UiText*>(ui->FindVisibleById(id)) : nullptr;
        return text ? text->text : "";
    }
    // The UI element with this id is on screen.
    bool UiVisible(const std::string& id) {
        UiSystem* ui = UiSystem::Of(GetEngine());
        return ui && ui->FindVisibleById(id) != nullptr;
    }
    // The keys' focus is on the UI element with this id, and shown.
    bool UiFocused(const std::string& id) {
        UiSystem* ui = UiSystem::Of(GetEngine());
        return ui && ui->FocusRingShown() && ui->Focused() && ui->Focused()->id == id;
    }
    // Every UI text on screen, joined: what a failing step saw.
    std::string UiTextsShown() {
        UiSystem* ui = UiSystem::Of(GetEngine());
        std::string joined = "state " + std::to_string(static_cast<int>(State())) + "; on screen:";
        if (ui) {
            for (const std::string& text : ui->VisibleTexts()) joined += " [" + text + "]";
        }
        return joined;
    }
    // A UI text with exactly this text is on screen.
    bool UiTextVisible(const std::string& text) {
        UiSystem* ui = UiSystem::Of(GetEngine());
        return ui && ui->FindVisibleText(text) != nullptr;
    }
};

}  // namespace mivo::test_support
