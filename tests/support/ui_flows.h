#pragma once
// The UI toolkit as a player meets it, on both backends: the gallery screen
// driven by mouse taps and keys through the backend's input path, read back by
// the texts on screen. The game's time scale is 0 throughout: every UI time runs
// in real time.
#include <gtest/gtest.h>

#include "app/ui_gallery_scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_button.h"
#include "support/game_driver.h"

namespace mivo::test_support {

inline void FlowUiGallery(GameDriver& game) {
    Engine& engine = game.GetEngine();
    RegisterUiGalleryScene(engine);
    engine.Scenes().LoadScene(kUiGallerySceneName);
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Clicks: 0"); }, 5.0));
    engine.GetTime().SetTimeScale(0);

    ASSERT_TRUE(game.TapUi("Play"));
    ASSERT_TRUE(game.TapUi("Play"));
    EXPECT_TRUE(game.UiTextVisible("Clicks: 2"));
    ASSERT_TRUE(game.TapUi("sound-toggle"));
    EXPECT_TRUE(game.UiTextVisible("Sound off"));

    // The popup covers the screen: its button is the only thing to tap.
    EXPECT_FALSE(game.UiTextVisible("A popup"));
    ASSERT_TRUE(game.TapUi("Popup"));
    EXPECT_TRUE(game.UiTextVisible("A popup"));
    UiSystem& ui = *UiSystem::Of(engine);
    EXPECT_FALSE(ui.TapPoint(*ui.FindById("play")).has_value()) << "the screen under the popup is covered";
    ASSERT_TRUE(game.TapUi("OK"));
    EXPECT_FALSE(game.UiTextVisible("A popup"));

    // The keyboard: the first Tab shows the focus on the element last pressed
    // (the popup's, now hidden, so the top-left one: Play), Enter presses it.
    game.PressKey(Key::Tab);
    ASSERT_NE(ui.Focused(), nullptr);
    EXPECT_EQ(ui.Focused()->id, "play");
    game.PressKey(Key::Enter);
    EXPECT_TRUE(game.UiTextVisible("Clicks: 3"));
}

}  // namespace mivo::test_support
