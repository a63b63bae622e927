#pragma once
// The song list as a player uses it with the keyboard, on both backends: open it,
// move to another song with the arrows (its preview plays), choose it with Enter,
// and play it: it starts from its beginning, whatever the preview played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/song_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_system.h"
#include "core/states_manager.h"
#include "playback/mivo_song_player.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/play_flows.h"
#include "support/temp_folder.h"
#include "ui/screens/song_screen.h"

namespace mivo::test_support {

inline std::string SelectedSongId() {
    const SongManager* songs = SongManager::Instance();
    return songs && songs->SelectedSong() ? songs->SelectedSong()->id : "none";
}

// Kept in MIVO_KEEP_SCREENSHOTS=DIR for a look, else in a folder that goes with the test.
inline std::string ShotPath(const std::string& name) {
    static TempFolder folder;
    const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS");
    return keep ? (std::filesystem::path(keep) / (name + ".png")).string() : folder.File(name + ".png");
}

// The scene's song list: the gameplay canvas makes it with the scene; where the
// scene has none, one is added as the canvas adds it.
inline SongScreen* SceneSongList(Engine& engine) {
    if (SongScreen* screen = SongScreen::Instance()) return screen;
    SongScreen& added = engine.GetWorld().CreateObject("SongScreen").AddComponent<SongScreen>();
    return &added;
}

inline void FlowSongListPicksAnotherSongByKeys(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    ASSERT_TRUE(game.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == FlowSongAssets::kSongId; }, kStartWithin));
    // As the home menu's Songs button opens it: the state first, then the screen.
    StatesManager::Instance()->ChangeToSelectSongState();
    ASSERT_EQ(game.State(), GameState::SelectSong);
    SongScreen* screen = SceneSongList(game.GetEngine());
    game.RunFor(0.05);  // its first frame
    screen->Show();
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Flow Other"); }, 3.0));
    EXPECT_TRUE(game.UiTextVisible("Flow Short"));
    EXPECT_EQ(SelectedSongId(), FlowSongAssets::kSongId) << "the list opens on the current song";

    // A tap selects a row; the arrows move from there.
    ASSERT_TRUE(game.TapUi(FlowSongAssets::kOtherSongId));  // the row, named after its song
    EXPECT_EQ(SelectedSongId(), FlowSongAssets::kOtherSongId);
    game.PressKey(Key::Up);
    EXPECT_EQ(SelectedSongId(), FlowSongAssets::kSongId);
    const std::string shot = ShotPath("song_list_flow");
    ASSERT_TRUE(game.SaveScreenshot(shot));
    game.PressKey(Key::Down);
    EXPECT_EQ(SelectedSongId(), FlowSongAssets::kOtherSongId);
    ASSERT_TRUE(game.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == FlowSongAssets::kOtherSongId; },
                              kStartWithin))
        << "the preview of the selected song";
    ASSERT_TRUE(game.RunUntil([] { return Mivo_SongPlayer::Instance()->GetSongTime() > 1.0; }, kStartWithin))
        << "the preview plays";
    EXPECT_LT(game.SongClock(), 0.0) << "no note moves with the preview";

    game.PressKey(Key::Enter);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin)) << "chosen: back home, ready to play";
    EXPECT_FALSE(screen->IsShown());
    UiSystem* ui = UiSystem::Of(game.GetEngine());
    EXPECT_EQ(ui->FindVisibleById("songs/panel"), nullptr) << "the list has gone";
    EXPECT_TRUE(game.UiTextVisible("Flow Other")) << "the home menu names the chosen song";
    EXPECT_EQ(SongManager::Instance()->GetCurrentSong()->id, FlowSongAssets::kOtherSongId);

    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_LT(game.SongClock(), 0.5) << "the chosen song starts from its beginning";
    game.RunFor(1.0);
    EXPECT_EQ(game.State(), GameState::Playing);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), FlowSongAssets::kOtherSongId);
    EXPECT_LT(game.SongClock(), 1.6);
    EXPECT_LT(Mivo_SongPlayer::Instance()->GetSongTime(), 1.6) << "the music too, not the preview's place";
    ReleaseBoth(game);
}

}  // namespace mivo::test_support
