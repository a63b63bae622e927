// Songs played from the first touch to their end, as a player plays them: the
// built-in player on the real input path, scripted fingers for the waits, the
// lives rule on real misses.
#include <gtest/gtest.h>

#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "notefield/eatable_generator.h"
#include "platform/ui/ui_system.h"
#include "play_fixture.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

using test_support::PlayRun;
using test_support::PlaySetup;

PlaySetup WithLives(const std::string& song, int lives) {
    PlaySetup setup{song, true, {}, {}};
    setup.settings = [lives] { SettingManager::SetInt(SettingName::LifeCount, lives); };
    return setup;
}

int Lives() { return GameplaySceneManager::Instance()->CurrentLifes(); }

class EverySong : public testing::TestWithParam<std::string> {};

TEST_P(EverySong, TheBuiltInPlayerEatsEveryNoteAndTheBestScoreIsStored) {
    PlayRun run(WithLives(GetParam(), 3));
    ASSERT_TRUE(run.RunUntilState(GameState::Complete, 300)) << "the song ends";
    EXPECT_EQ(Lives(), 3) << "no life lost";
    EXPECT_TRUE(run.Events("missed").empty()) << "no note fell: " << run.Events("missed").front().dump();
    const int score = ScoresManager::Instance()->Score();
    EXPECT_GT(score, 0);
    EXPECT_EQ(ScoresManager::GetHighScore(GetParam()), score) << "the best score is stored at once";
    EXPECT_FALSE(run.Events("eaten").empty());
    // The trace tells the same story: every change of the score, then the record.
    const auto changes = run.Events("score");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["score"].get<int>(), score);
    const auto best = run.Events("best_score");
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best.front()["score"].get<int>(), score);
}

INSTANTIATE_TEST_SUITE_P(BuiltInSongs, EverySong, testing::ValuesIn(test_support::BuiltInSongs()),
                         [](const auto& info) { return info.param; });

// The finger positions a player would use: one on each half, low on the screen.
Vec2 LeftHalf(const PlayRun& run) {
    const ScreenSize screen = run.host->GetEngine().GetInput().Screen();
    return {screen.width * 0.25f, screen.height * 0.2f};
}
Vec2 RightHalf(const PlayRun& run) {
    const ScreenSize screen = run.host->GetEngine().GetInput().Screen();
    return {screen.width * 0.75f, screen.height * 0.2f};
}

TEST(PlaySong, AMissRewindsAndTheSongGoesOnOnlyWhenBothHalvesAreTouched) {
    PlayRun run(WithLives("caramel_catwalk", 3));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    ASSERT_TRUE(run.RunUntil([&] { return run.host->VirtualTime() > 15; }, 20));

    // Let one note fall.
    AutoPlayer::Instance()->steer = false;
    ASSERT_TRUE(run.RunUntilState(GameState::Missed, 20));
    EXPECT_EQ(Lives(), 2);
    AutoPlayer& player = *AutoPlayer::Instance();
    player.steer = true;
    player.GetGameObject().SetActive(false);  // the person now touches by hand
    ASSERT_TRUE(run.RunUntilState(GameState::Continue, 2.5)) << "Continue 2 s after the miss";
    const float missedAt = Mivo_SongPlayer::Instance()->PausedPosition();

    // The rewind runs; touches before it ends do nothing, one half is not enough.
    using Kind = ScriptedInput::Kind;
    const double now = run.host->VirtualTime();
    run.host->Script({ScriptedInput::Pointer(now + 0.1, Kind::PointerDown, 1, LeftHalf(run)),
                      ScriptedInput::Pointer(now + 0.1, Kind::PointerDown, 2, RightHalf(run)),
                      ScriptedInput::Pointer(now + 0.2, Kind::PointerUp, 1, LeftHalf(run)),
                      ScriptedInput::Pointer(now + 0.2, Kind::PointerUp, 2, RightHalf(run)),
                      ScriptedInput::Pointer(now + 3.0, Kind::PointerDown, 1, LeftHalf(run))});
    run.RunUntil([&] { return run.host->VirtualTime() > now + 3.5; }, 4);
    EXPECT_EQ(run.State(), GameState::Continue) << "only the left half is held";
    EXPECT_LT(Mivo_SongPlayer::Instance()->GetSongTime(), missedAt) << "the song was rewound";

    run.host->Script({ScriptedInput::Pointer(run.host->VirtualTime() + 0.05, Kind::PointerDown, 2, RightHalf(run))});
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 1)) << "both halves held: play goes on";

    // The built-in player takes over again (its fingers replace the person's).
    run.host->Script({ScriptedInput::Pointer(run.host->VirtualTime() + 0.01, Kind::PointerUp, 1, LeftHalf(run)),
                      ScriptedInput::Pointer(run.host->VirtualTime() + 0.01, Kind::PointerUp, 2, RightHalf(run))});
    player.GetGameObject().SetActive(true);
    ASSERT_TRUE(run.RunUntilState(GameState::Complete, 200)) << "the song still ends";
    EXPECT_EQ(Lives(), 2);
}

TEST(PlaySong, WithTheLivesUsedUpAMissOffersTheRevive) {
    PlayRun run(WithLives("strawberry_whiskers", 1));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    AutoPlayer::Instance()->steer = false;
    ASSERT_TRUE(run.RunUntilState(GameState::ShowRevive, 30)) << "one life: the first miss ends it";
    EXPECT_EQ(Lives(), 0);
}

// Out of lives, the revive offer runs out after 5 s and the song fails; the
// result window's Replay (Enter, where the focus lands) plays it again from the start.
TEST(PlaySong, OutOfLivesTheSongFailsAndReplayPlaysItAgain) {
    PlayRun run(WithLives("caramel_catwalk", 0));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    AutoPlayer::Instance()->steer = false;
    ASSERT_TRUE(run.RunUntilState(GameState::ShowRevive, 30));
    const double offered = run.host->VirtualTime();
    ASSERT_TRUE(run.RunUntilState(GameState::Failed, 6));
    EXPECT_NEAR(run.host->VirtualTime() - offered, 5.0, 0.05);

    // The built-in player's hands are off the screen once the song is lost: the
    // replay is the player's, on the result window.
    UiSystem& ui = *UiSystem::Of(run.host->GetEngine());
    ASSERT_TRUE(run.RunUntil([&] { return ui.FocusRingShown() && ui.Focused() && ui.Focused()->id == "result/replay"; },
                             10));
    EXPECT_EQ(run.State(), GameState::Failed) << "nothing happens while no one touches";
    AutoPlayer::Instance()->steer = true;
    const double now = run.host->VirtualTime();
    run.host->Script({ScriptedInput::KeyChange(now, Key::Enter, true), ScriptedInput::KeyChange(now + 0.05, Key::Enter, false)});
    ASSERT_TRUE(run.RunUntilState(GameState::Restart, 1));
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 3)) << "the song starts again";
    EXPECT_EQ(ScoresManager::Instance()->Score(), 0);
    ASSERT_TRUE(run.RunUntilState(GameState::Complete, 200)) << "and this time it ends";
}

// After a miss the song rewinds and the notes of the rewound stretch come down
// again; with a grace time (InvincibleTime 2 s) the misses within 2 s of chart
// time after the costly one are forgiven, the first one after that costs a life.
TEST(PlaySong, MissesRightAfterTheRewindAreForgivenWithinTheGraceTime) {
    PlaySetup setup = WithLives("sprinkle_dash", 3);
    setup.settings = [] {
        SettingManager::SetInt(SettingName::LifeCount, 3);
        SettingManager::SetFloat(SettingName::InvincibleTime, 2);
    };
    PlayRun run(setup);
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 5));
    ASSERT_TRUE(run.RunUntil([&] { return run.host->VirtualTime() > 10; }, 12));
    AutoPlayer::Instance()->steer = false;
    ASSERT_TRUE(run.RunUntilState(GameState::Missed, 20));
    EXPECT_EQ(Lives(), 2);
    const double costlyMs = GameplaySceneManager::Instance()->LastMissedMidiTime();
    const std::size_t missesBefore = run.Events("missed").size();
    ASSERT_TRUE(run.RunUntilState(GameState::Playing, 10)) << "the built-in player touches again";

    // Still not steering: notes fall, forgiven for 2 s of chart time.
    ASSERT_TRUE(run.RunUntilState(GameState::Missed, 20));
    EXPECT_EQ(Lives(), 1);
    const auto misses = run.Events("missed");
    ASSERT_GT(misses.size(), missesBefore + 1) << "notes fell within the grace time";
    for (std::size_t i = missesBefore; i + 1 < misses.size(); ++i)
        EXPECT_LT(misses[i]["noteMs"].get<double>() - costlyMs, 2000) << "forgiven: " << misses[i].dump();
    EXPECT_GE(misses.back()["noteMs"].get<double>() - costlyMs, 2000) << "the first one after it costs a life";
}

}  // namespace
}  // namespace mivo
