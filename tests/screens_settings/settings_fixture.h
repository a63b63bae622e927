#pragma once
// Shared by the settings screen's tests: an engine with its UI system on a 540 x
// 960 screen (0.5 pixels per canvas unit) and a store on disk, the state
// machine put in Settings, and the screen built as the scene builds it. Frames are
// real time (the UI's), 60 a second; keys go through the engine's input.

#include <gtest/gtest.h>

#include <memory>

#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_toggle.h"
#include "support/states_manager_test_peer.h"
#include "support/temp_folder.h"
#include "ui/screens/settings/setting_base.h"
#include "ui/screens/settings/slider_setting.h"
#include "ui/screens/settings/toggle_setting.h"
#include "ui/screens/settings_screen.h"

namespace mivo::settings_test {

inline constexpr double kSettingsFrame = 1.0 / 60;

class SettingsTest : public testing::Test {
protected:
    SettingsTest() {
        ResetClassWide();
        SettingManager::UseStore(store.get());
        engine->GetInput().SetScreenSize({540, 960});
    }
    ~SettingsTest() override {
        ui.reset();
        engine.reset();
        ResetClassWide();
    }

    // The state machine in Settings (as after the home menu's button), and the screen.
    SettingsScreen& BuildScreen() {
        if (!states) {
            states = &engine->GetWorld().CreateObject("StatesManager").AddComponent<StatesManager>();
            StatesManagerTestPeer::PutInState(*states, GameState::Settings, GameState::ActionPhase);
        }
        GameObject& object = engine->GetWorld().CreateObject("SettingsScreen");
        object.SetActive(false);
        SettingsScreen& built = object.AddComponent<SettingsScreen>();
        built.privacyPolicyAddress = "https://mivocats.example.org/privacy";
        object.SetActive(true);
        screen = &built;
        return built;
    }
    // The game quits and starts again: engine and store closed, the store read
    // back from its file.
    void Restart() {
        screen = nullptr;
        states = nullptr;
        ui.reset();
        engine.reset();
        SettingManager::UseStore(nullptr);
        store.reset();
        store = KeyValueStore::Open(folder.File("prefs.db"));
        ASSERT_NE(store, nullptr);
        SettingManager::UseStore(store.get());
        engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
        ui = std::make_unique<UiSystem>(*engine);
        engine->GetInput().SetScreenSize({540, 960});
    }

    void Frame() {
        engine->GetInput().BeginFrame();
        engine->RunFrame(kSettingsFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void PressKey(Key key) {
        Input& input = engine->GetInput();
        input.BeginFrame();
        input.KeyDown(key);
        engine->RunFrame(kSettingsFrame);
        input.BeginFrame();
        input.KeyUp(key);
        engine->RunFrame(kSettingsFrame);
    }

    SliderSetting& Slider(SettingName key) { return *dynamic_cast<SliderSetting*>(screen->RowOf(key)); }
    ToggleSetting& Toggle(SettingName key) { return *dynamic_cast<ToggleSetting*>(screen->RowOf(key)); }
    bool RowShown(SettingName key) {
        SettingBase* row = screen->RowOf(key);
        return row && row->Node().ActiveInTree();
    }
    // A player switching the Sound row off and on again `times` times.
    void SwitchSoundOn(int times) {
        UiToggle& sound = *Toggle(SettingName::Sound).toggle;
        for (int i = 0; i < times; ++i) {
            sound.SetIsOn(false);
            sound.SetIsOn(true);
        }
    }

    test_support::TempFolder folder;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(folder.File("prefs.db"));
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>(*engine);
    StatesManager* states = nullptr;
    SettingsScreen* screen = nullptr;

private:
    static void ResetClassWide() {
        SettingManager::UseStore(nullptr);
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
        BackPressHandler::ClearListenersForTests();
    }
};

}  // namespace mivo::settings_test
