// A new song chosen while the game runs, in the same engine: whatever the first
// song left behind (notes on the field and in the pools, score, lives, the song
// player's clock and checkpoints), the second plays to its end exactly as it does
// from a fresh start.
#include <gtest/gtest.h>

#include <string>

#include "app/current_song_loader.h"
#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "chart/mivo_midi_loader.h"
#include "play_fixture.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

// What a player sees at the end of a song.
struct SongOutcome {
    GameState state = GameState::None;
    int score = 0;
    int lives = 0;
    int bestScore = 0;
    std::size_t eaten = 0;
    std::size_t missed = 0;
    std::size_t checkPoints = 0;
};

// The trace's lines of one kind from the `first`-th on.
std::size_t CountFrom(const PlayRun& run, const std::string& event, std::size_t first) {
    const std::size_t all = run.Events(event).size();
    return all > first ? all - first : 0;
}

SongOutcome PlayToTheEnd(PlayRun& run, const std::string& song, std::size_t eatenBefore, std::size_t checkPointsBefore) {
    SongOutcome outcome;
    EXPECT_TRUE(run.RunUntilState(GameState::Complete, 300)) << song << " ends";
    outcome.state = run.State();
    outcome.score = ScoresManager::Instance()->Score();
    outcome.lives = GameplaySceneManager::Instance()->CurrentLifes();
    outcome.bestScore = ScoresManager::GetHighScore(song);
    outcome.eaten = CountFrom(run, "eaten", eatenBefore);
    outcome.missed = run.Events("missed").size();
    outcome.checkPoints = CountFrom(run, "checkpoint", checkPointsBefore);
    return outcome;
}

PlaySetup ThreeLives(const std::string& song) {
    PlaySetup setup{song, true, {}, {}};
    setup.settings = [] { SettingManager::SetInt(SettingName::LifeCount, 3); };
    return setup;
}

TEST(SongChange, TheSecondSongPlaysToItsEndAsFromAFreshStart) {
    const std::string first = "caramel_catwalk";
    const std::string second = "paw_practice";

    SongOutcome fresh;
    {
        PlayRun run(ThreeLives(second));
        fresh = PlayToTheEnd(run, second, 0, 0);
    }
    ASSERT_EQ(fresh.state, GameState::Complete);
    ASSERT_GT(fresh.score, 0);
    ASSERT_GT(fresh.eaten, 0u);

    PlayRun run(ThreeLives(first));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    // Far enough into the first song for notes in the pools and on the field, a
    // score, and a checkpoint behind it.
    ASSERT_TRUE(run.RunUntil([] { return Mivo_SongPlayer::Instance()->GetSongTime() > 16.0; }, 30));
    ASSERT_GT(ScoresManager::Instance()->Score(), 0);
    ASSERT_FALSE(run.Events("checkpoint").empty());
    const std::size_t eatenBefore = run.Events("eaten").size();
    const std::size_t checkPointsBefore = run.Events("checkpoint").size();

    // As a player leaves a song: the pause menu, then home, where another is chosen.
    StatesManager::Instance()->PauseGame();
    ASSERT_TRUE(run.RunUntilState(GameState::Paused, 1));
    GameObject* loaderObject = run.host->GetEngine().GetWorld().FindByName("CurrentSongLoader");
    ASSERT_NE(loaderObject, nullptr);
    loaderObject->GetComponent<CurrentSongLoader>()->ChangeSong(second);
    ASSERT_TRUE(run.RunUntil([&] { return Mivo_SongPlayer::LoadedSongId() == second; }, 2)) << "the audio follows";
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), second);
    EXPECT_EQ(ScoresManager::Instance()->Score(), 0) << "the score starts over";
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5)) << "the second song starts as the first did";

    const SongOutcome changed = PlayToTheEnd(run, second, eatenBefore, checkPointsBefore);
    EXPECT_EQ(changed.state, fresh.state);
    EXPECT_EQ(changed.score, fresh.score);
    EXPECT_EQ(changed.lives, fresh.lives);
    EXPECT_EQ(changed.bestScore, fresh.score) << "the best score is the second song's own";
    EXPECT_EQ(changed.eaten, fresh.eaten) << "every note of the second song, none of the first";
    EXPECT_EQ(changed.missed, 0u);
    EXPECT_EQ(changed.checkPoints, fresh.checkPoints) << "the checkpoints count again from the start";
    EXPECT_EQ(ScoresManager::GetHighScore(first), ScoresManager::DEF_HIGHSCORE)
        << "the abandoned song records nothing";
}

// The song list asks again for the song already held, or changes its mind before
// the audio came: the held song loads nothing again, and of two songs asked in a
// row only the last one's audio stays.
TEST(SongChange, TheSameSongLoadsOnceAndALaterChoiceSupersedesAnEarlierOne) {
    PlayRun run(ThreeLives("caramel_catwalk"));
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 5));
    auto* loader = run.host->GetEngine().GetWorld().FindByName("CurrentSongLoader")->GetComponent<CurrentSongLoader>();
    Mivo_SongPlayer& player = *Mivo_SongPlayer::Instance();

    loader->ChangeSong("caramel_catwalk");
    EXPECT_FALSE(player.IsLoading()) << "the held song's audio is not asked for again";
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "caramel_catwalk");

    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 2));
    loader->ChangeSong("paw_practice");
    EXPECT_TRUE(player.IsLoading());
    // Changed again before that audio came (the same frame: it is on its way).
    loader->ChangeSong("sprinkle_dash");
    EXPECT_TRUE(player.IsLoading());
    ASSERT_TRUE(run.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == "sprinkle_dash"; }, 2));
    run.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "sprinkle_dash");
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "sprinkle_dash");
    EXPECT_EQ(run.host->Audio().ClipCount(), 1u) << "one clip held: the superseded one went back";
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    ASSERT_TRUE(run.RunUntil([] { return Mivo_SongPlayer::Instance()->GetSongTime() > 5.0; }, 10));
    EXPECT_TRUE(run.Events("missed").empty());
    EXPECT_GT(ScoresManager::Instance()->Score(), 0);
}

// A song can only be changed from where the game can go home (paused, between
// rounds): asked for in the middle of play, the round goes on with its song.
TEST(SongChange, AskedForInTheMiddleOfPlayIsRefusedAndTheRoundGoesOn) {
    PlayRun run(ThreeLives("caramel_catwalk"));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    ASSERT_TRUE(run.RunUntil([] { return Mivo_SongPlayer::Instance()->GetSongTime() > 4.0; }, 10));
    const int score = ScoresManager::Instance()->Score();
    ASSERT_GT(score, 0);

    ScopedLogCapture log;
    run.host->GetEngine().GetWorld().FindByName("CurrentSongLoader")->GetComponent<CurrentSongLoader>()->ChangeSong(
        "paw_practice");
    EXPECT_TRUE(log.Contains("the change to 'paw_practice' was refused in state Playing"));
    run.RunUntil([] { return false; }, 1.0);
    EXPECT_EQ(run.State(), GameState::Playing);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "caramel_catwalk");
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "caramel_catwalk");
    EXPECT_GT(Mivo_SongPlayer::Instance()->GetSongTime(), 4.9) << "the song plays on";
    EXPECT_GE(ScoresManager::Instance()->Score(), score);
    EXPECT_TRUE(run.Events("missed").empty());
}

// The catalogue's own road (the song list's play button, the next-song screen):
// SetCurrentSong and LoadSongForPlaying, asked again for the song already there,
// read its chart and open its audio once.
TEST(SongChange, TheCatalogueAskingAgainForTheSameSongReadsItsChartAndAudioOnce) {
    PlayRun run(ThreeLives("caramel_catwalk"));
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 5));
    SongManager& songs = *SongManager::Instance();
    const SongInfo* second = songs.FindSong("paw_practice");
    ASSERT_NE(second, nullptr);

    GameSystem::SetConfiguredLogLevel(LogLevel::Debug);
    ScopedLogCapture log;
    for (int ask = 0; ask < 3; ++ask) {
        songs.SetCurrentSong(*second);
        ASSERT_TRUE(songs.LoadSongForPlaying());
        StatesManager::Instance()->ChangeToHome(true);
        if (ask == 1) {
            ASSERT_TRUE(run.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == "paw_practice"; }, 2));
        }
    }
    ASSERT_TRUE(run.RunUntilState(GameState::ActionPhase, 5));
    std::size_t chartReads = 0;
    std::size_t audioOpens = 0;
    for (const std::string& line : log.Lines()) {
        chartReads += line.find("MidiLoader:Load new song successfully") != std::string::npos;
        audioOpens += line.find("Mp3 path is:") != std::string::npos;
    }
    EXPECT_EQ(chartReads, 1u);
    EXPECT_EQ(audioOpens, 1u);
    EXPECT_EQ(run.host->Audio().ClipCount(), 1u);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "paw_practice");
    EXPECT_EQ(Mivo_MidiLoader::LoadedSongId(), "paw_practice");
    EXPECT_EQ(SettingManager::Store().GetString(SongManager::CURRENT_SONG), "paw_practice");
}

}  // namespace
}  // namespace mivo
