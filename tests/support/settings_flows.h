#pragma once
// The settings screen as a player meets it, on both backends: opened from play's
// waiting state as the home menu opens it, worked with the keys and the pad alone
// (the music volume heard at once at the mixer, a row switched), a header folded
// by a tap, and left with the back key for home.
#include <gtest/gtest.h>

#include <string>

#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/headless/headless_url_opener.h"
#include "platform/services/url_opener.h"
#include "support/game_driver.h"
#include "ui/screens/settings_screen.h"

namespace mivo::test_support {

// Down presses until the focus is on `id`; false when it never gets there.
inline bool FocusDownTo(GameDriver& game, const std::string& id, int maxPresses) {
    UiSystem& ui = *UiSystem::Of(game.GetEngine());
    for (int i = 0; i < maxPresses; ++i) {
        game.PressKey(Key::Down);
        if (ui.Focused() && ui.Focused()->id == id) return true;
    }
    return false;
}

inline void FlowSettingsByKeys(GameDriver& game) {
    game.StartGame(false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, 15.0));
    Engine& engine = game.GetEngine();
    StatesManager* states = StatesManager::Instance();
    ASSERT_NE(states, nullptr);
    states->ChangeToSettings();
    ASSERT_EQ(game.State(), GameState::Settings);
    SettingsScreen* screen = SettingsScreen::Instance();
    ASSERT_NE(screen, nullptr);
    screen->Show();
    game.RunFor(0.6);
    EXPECT_TRUE(game.UiTextVisible("Settings"));
    EXPECT_TRUE(game.UiTextVisible("Music Volume"));

    // Down from the top reaches the music volume; Left lowers it by a tenth a press.
    ASSERT_TRUE(FocusDownTo(game, "settings/row/MusicVolume/control", 4));
    const float songVolume = engine.Audio().MusicVolume();
    ASSERT_GT(songVolume, 0.0f) << "the song's own volume, before the player's level";
    for (int i = 0; i < 3; ++i) game.PressKey(Key::Left);
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MusicVolume), 0.7f);
    EXPECT_TRUE(game.UiTextVisible("0.70"));
    EXPECT_NEAR(engine.Audio().MusicVolume(), songVolume * 0.7f, 1e-4f) << "heard at once";

    // The Music row: Enter switches the music off, and the mixer goes silent.
    ASSERT_TRUE(FocusDownTo(game, "settings/row/Music/control", 3));
    game.PressKey(Key::Enter);
    EXPECT_FALSE(SettingManager::GetBool(SettingName::Music));
    EXPECT_EQ(engine.Audio().MusicVolume(), 0.0f);
    game.PressKey(Key::Enter);
    EXPECT_TRUE(SettingManager::GetBool(SettingName::Music));
    EXPECT_NEAR(engine.Audio().MusicVolume(), songVolume * 0.7f, 1e-4f);

    // The pad's d-pad does the same: up two rows, and right raises the volume again.
    UiSystem& ui = *UiSystem::Of(engine);
    game.PressKey(Key::PadUp);
    game.PressKey(Key::PadUp);
    ASSERT_NE(ui.Focused(), nullptr);
    EXPECT_EQ(ui.Focused()->id, "settings/row/MusicVolume/control");
    game.PressKey(Key::PadRight);
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MusicVolume), 0.8f);
    EXPECT_NEAR(engine.Audio().MusicVolume(), songVolume * 0.8f, 1e-4f);

    // A tap on a header folds the rows under it, a second unfolds them.
    ASSERT_TRUE(game.TapUi("settings/header-area/Controls"));
    EXPECT_FALSE(game.UiTextVisible("Touch Sensitivity"));
    ASSERT_TRUE(game.TapUi("settings/header-area/Controls"));
    EXPECT_TRUE(game.UiTextVisible("Touch Sensitivity"));

    // The privacy page: the headless backend records what the browser would open
    // (the window's would start the desktop's browser, so it is not pressed there).
    if (auto* browser = dynamic_cast<HeadlessUrlOpener*>(engine.Services().Find<UrlOpener>())) {
        ASSERT_TRUE(game.TapUi("Privacy policy"));
        ASSERT_EQ(browser->Opened().size(), 1u);
        EXPECT_EQ(browser->Opened()[0].rfind("https://", 0), 0u) << browser->Opened()[0];
    }

    // Escape: home, with the screen gone from sight.
    game.PressBack();
    EXPECT_TRUE(game.State() == GameState::Home || game.State() == GameState::ActionPhase)
        << static_cast<int>(game.State());
    game.RunFor(0.5);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(game.UiTextVisible("Music Volume"));
    EXPECT_TRUE(game.RunUntilState(GameState::ActionPhase, 2.0)) << "home leads on to play's waiting state";
}

}  // namespace mivo::test_support
