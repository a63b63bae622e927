#pragma once
// The UI toolkit as a player meets it, on both backends: the gallery screen
// driven by mouse taps and keys through the backend's input path, read back by
// the texts on screen. The game's time scale is 0 throughout: every UI time runs
// in real time.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/gallery_scene.h"
#include "app/ui_gallery_scene.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_button.h"
#include "support/game_driver.h"
#include "support/png_pixel.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

inline void FlowUiGallery(GameDriver& game) {
    // Whatever the backend draws with, the gallery draws without a complaint.
    ScopedLogCapture log;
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
    // Its dimming is half-transparent: the cream screen shows through, darkened
    // (0xFFF4E6 at 45 %), never black, in both backends' drawing.
    TempFolder folder;
    const std::string shot = folder.File("popup.png");
    ASSERT_TRUE(game.SaveScreenshot(shot));
    const std::optional<std::array<int, 3>> dimmed = PixelOfPng(shot, 10, 10);  // the top left corner, where nothing else is drawn
    ASSERT_TRUE(dimmed.has_value());
    EXPECT_NEAR((*dimmed)[0], 115, 12);
    EXPECT_NEAR((*dimmed)[1], 110, 12);
    EXPECT_NEAR((*dimmed)[2], 104, 12);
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

    // The pad: the d-pad moves past the greyed button to the next one, A presses.
    game.PressKey(Key::PadRight);
    EXPECT_EQ(ui.Focused()->id, "open-popup");
    game.PressKey(Key::PadA);
    EXPECT_TRUE(game.UiTextVisible("A popup"));
    game.PressKey(Key::PadDown);  // the popup took the focus: its only button
    EXPECT_EQ(ui.Focused()->id, "popup-ok");
    game.PressKey(Key::Space);
    EXPECT_FALSE(game.UiTextVisible("A popup"));

    // The second page and back, as a reader of the gallery turns them.
    RegisterGalleryScene(engine);
    const UiNode* toWidgets = ui.FindById("to-widgets");
    ASSERT_NE(toWidgets, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return ui.TapPoint(*toWidgets).has_value(); }, 2.0))
        << "the closed popup's backdrop lets the page be worked again";
    ASSERT_TRUE(game.TapUi("Widgets"));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Widget gallery"); }, 5.0));
    EXPECT_FALSE(game.UiTextVisible("Clicks: 3")) << "the first page went with its scene";
    ASSERT_TRUE(game.TapUi("Basics"));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Clicks: 0"); }, 5.0));
    EXPECT_EQ(log.Count(LogSeverity::Error), 0u) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0u) << (log.Lines().empty() ? "" : log.Lines().front());
}

}  // namespace mivo::test_support
