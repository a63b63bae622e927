#pragma once
// The toolkit's larger widgets as a player meets them, on both backends: the
// widget gallery driven by the mouse, the keyboard and typed text through each
// backend's own input path, read back by what is on screen. The game's time
// scale is 0 throughout: lists glide and fields edit in real time.
#include <gtest/gtest.h>

#include <optional>

#include "app/gallery_scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_recycling_list.h"
#include "platform/ui/ui_slider.h"
#include "support/game_driver.h"

namespace mivo::test_support {

// A mouse drag in game pixels: down, `steps` moves a frame or so apart, up.
inline void DragMouse(GameDriver& game, Vec2 from, Vec2 to, int steps = 8) {
    game.MouseChange(PointerPhase::Down, from);
    game.RunFor(0.03);
    for (int i = 1; i <= steps; ++i) {
        game.MouseChange(PointerPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        game.RunFor(0.02);
    }
    game.MouseChange(PointerPhase::Up, to);
    game.RunFor(0.03);
}

inline Vec2 MiddleOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

inline void FlowWidgetGallery(GameDriver& game) {
    Engine& engine = game.GetEngine();
    RegisterGalleryScene(engine);
    engine.Scenes().LoadScene(kGallerySceneName);
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Widget gallery"); }, 5.0));
    engine.GetTime().SetTimeScale(0);
    UiSystem& ui = *UiSystem::Of(engine);

    // The drop-down opens over everything; a click on an option chooses it.
    ASSERT_TRUE(game.TapUi("theme"));
    ASSERT_TRUE(game.UiTextVisible("Peach")) << "the list is open";
    ASSERT_TRUE(game.TapUi("Mint"));
    EXPECT_FALSE(game.UiTextVisible("Peach")) << "the list closed";
    auto* theme = dynamic_cast<UiDropdown*>(ui.FindById("theme"));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Value(), 2);
    EXPECT_TRUE(game.UiTextVisible("Mint"));

    // The volume's handle dragged past the track's left end: 0.
    auto* volume = dynamic_cast<UiSlider*>(ui.FindById("volume"));
    ASSERT_NE(volume, nullptr);
    const std::optional<Rect> handle = ui.ScreenRect(*volume->handle);
    const std::optional<Rect> track = ui.ScreenRect(*volume);
    ASSERT_TRUE(handle && track);
    EXPECT_TRUE(game.UiTextVisible("0.80"));
    DragMouse(game, MiddleOf(*handle), {track->x - 40, MiddleOf(*handle).y});
    EXPECT_TRUE(game.UiTextVisible("0.00"));
    EXPECT_EQ(volume->Value(), 0.0f);

    // The name field: a click starts editing, typed text and Backspace edit, Enter ends.
    ASSERT_TRUE(game.TapUi("name"));
    game.TypeText("Mivo");
    game.RunFor(0.05);
    game.PressKey(Key::Backspace);
    game.TypeText("o!");
    game.RunFor(0.05);
    game.PressKey(Key::Enter);
    EXPECT_TRUE(game.UiTextVisible("Mivo!"));
    EXPECT_FALSE(engine.GetInput().TextInputWanted()) << "editing ended: the keyboard goes";

    // The 10,000 rows: the jump button glides to row 5000; a drag moves on from there.
    ASSERT_TRUE(game.TapUi("jump"));
    game.RunFor(0.6);
    EXPECT_TRUE(game.UiTextVisible("Row 5003"));
    auto* rows = dynamic_cast<UiRecyclingList*>(ui.FindById("rows"));
    ASSERT_NE(rows, nullptr);
    const std::optional<Rect> list = ui.ScreenRect(*rows);
    ASSERT_TRUE(list);
    const Vec2 middle = MiddleOf(*list);
    DragMouse(game, middle - Vec2{0, list->height * 0.3f}, middle + Vec2{0, list->height * 0.3f});
    game.RunFor(1.5);
    EXPECT_FALSE(game.UiTextVisible("Row 5001")) << "the drag carried the rows on";
    EXPECT_LE(rows->Recycler().MadeCount(), 20) << "a screenful of cells for 10,000 rows";
}

}  // namespace mivo::test_support
