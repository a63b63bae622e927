#pragma once
// The shop's characters as a player sees them, on both backends (headless in
// tests/e2e, the window under Xvfb in tests/window): the cats come dressed as
// the player left them, a character that is no longer in the list gives way to
// the default one, and the song plays to its end in those clothes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cats/anim/cat_skin_setup.h"
#include "cats/anim/character_animation.h"
#include "core/setting_manager.h"
#include "platform/engine/world.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/temp_folder.h"

namespace mivo::test_support {

// The character the cat wears; empty: the skeleton's own look; "?" no such cat.
inline std::string CatWears(GameDriver& game, bool isLeft) {
    for (const CatSkinSetup* setup : game.GetEngine().GetWorld().FindObjectsOfType<CatSkinSetup>()) {
        if (setup->IsLeft() == isLeft && setup->CharacterAnim()) return setup->CharacterAnim()->CatSkinData().id;
    }
    return "?";
}

inline void FlowCatsWearTheStoredCharacters(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    // Last time the player dressed the left cat as Latte; the right one wore a
    // character this version no longer has.
    SettingManager::SetString(SettingName::LeftCharacter, "latte");
    SettingManager::SetString(SettingName::RightCharacter, "retired_cat");
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, 10.0));
    EXPECT_EQ(CatWears(game, true), "latte");
    EXPECT_EQ(CatWears(game, false), "berry");
    // For a look: MIVO_ECONOMY_PICTURES names a folder to keep it in.
    TempFolder pictures;
    const char* keep = std::getenv("MIVO_ECONOMY_PICTURES");
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : pictures.Path();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(game.SaveScreenshot((folder / "cats_wear_stored_characters.png").string()));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, 15.0));
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.Score(), FlowSongAssets::kNoteCount);
    EXPECT_EQ(CatWears(game, true), "latte");
    EXPECT_EQ(SettingManager::GetString(SettingName::RightCharacter), "retired_cat")
        << "the fallback is worn, the player's own choice is not overwritten";
}

}  // namespace mivo::test_support
