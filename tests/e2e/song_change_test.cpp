// A new song chosen in the running game, as the song list or a script chooses it:
// the catalogue's current song changes, the song is loaded for playing, the round
// starts again from Home, and the new song plays to its end as from a fresh start.
#include <gtest/gtest.h>

#include "app/main_scene.h"
#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "chart/mivo_midi_loader.h"
#include "chart/mivo_song_player.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "play_fixture.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

constexpr const char* kFirstSong = "caramel_catwalk";
constexpr const char* kSecondSong = "paw_practice";

SongManager& Catalogue() { return *SongManager::Instance(); }

// Makes `id` the current song and loads it, as the song list's play button does
// after the player paused and went home.
void ChooseSong(const std::string& id) {
    StatesManager& states = *StatesManager::Instance();
    if (states.GAMESTATE() == GameState::Playing) {
        states.PauseGame();
        states.ChangeToHome(true);
    }
    const SongInfo* song = Catalogue().FindSong(id);
    ASSERT_NE(song, nullptr) << id;
    Catalogue().SetCurrentSong(*song);
    ASSERT_TRUE(Catalogue().LoadSongForPlaying());
    StatesManager::Instance()->ChangeToHome(true);
}

struct RoundResult {
    int score = 0;
    int lives = 0;
    std::size_t missed = 0;
};

RoundResult FreshRound(const std::string& song) {
    PlayRun run(PlaySetup{song, true, {}, {}});
    EXPECT_TRUE(run.RunUntilState(GameState::Complete, 300));
    return {ScoresManager::Instance()->Score(), GameplaySceneManager::Instance()->CurrentLifes(),
            run.Events("missed").size()};
}

TEST(SongChange, ASecondSongChosenMidRoundPlaysToItsEndAsFromAFreshStart) {
    const RoundResult fresh = FreshRound(kSecondSong);
    ASSERT_GT(fresh.score, 0);

    PlayRun run(PlaySetup{kFirstSong, true, {}, {}});
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 10));
    ASSERT_TRUE(run.RunUntil([&] { return ScoresManager::Instance()->Score() > 0; }, 30)) << "the first song scores";

    ChooseSong(kSecondSong);
    ASSERT_TRUE(run.RunUntilState(GameState::Complete, 300)) << "the second song ends";

    EXPECT_EQ(CurrentPlaySummary().songId, kSecondSong);
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), kSecondSong);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), kSecondSong);
    EXPECT_EQ(ScoresManager::Instance()->Score(), fresh.score);
    EXPECT_EQ(GameplaySceneManager::Instance()->CurrentLifes(), fresh.lives);
    EXPECT_EQ(run.Events("missed").size(), fresh.missed);
    EXPECT_EQ(ScoresManager::GetHighScore(kSecondSong), fresh.score);
    EXPECT_EQ(ScoresManager::GetHighScore(kFirstSong), ScoresManager::DEF_HIGHSCORE) << "the first song never ended";
    EXPECT_EQ(SettingManager::Store().GetString(SongManager::CURRENT_SONG), kSecondSong);
}

TEST(SongChange, TheSameSongAskedTwiceInARowReadsItsChartAndAudioOnce) {
    PlayRun run(PlaySetup{kFirstSong, true, {}, {}});
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 10));
    ASSERT_EQ(Mivo_SongPlayer::LoadedSongId(), kFirstSong);

    GameSystem::SetConfiguredLogLevel(LogLevel::Debug);
    ScopedLogCapture log;
    ChooseSong(kSecondSong);
    ChooseSong(kSecondSong);
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 10));
    ASSERT_EQ(Mivo_SongPlayer::LoadedSongId(), kSecondSong);
    ChooseSong(kSecondSong);
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 10));

    std::size_t chartReads = 0;
    std::size_t audioOpens = 0;
    for (const std::string& line : log.Lines()) {
        chartReads += line.find("MidiLoader:Load new song successfully") != std::string::npos;
        audioOpens += line.find("Mp3 path is:") != std::string::npos;
    }
    EXPECT_EQ(chartReads, 1u);
    EXPECT_EQ(audioOpens, 1u);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), kSecondSong);
}

}  // namespace
}  // namespace mivo
