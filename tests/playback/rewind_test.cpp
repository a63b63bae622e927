// Rewinds after a miss, a revive or a pause; the played time that never goes back;
// the checkpoints at 15, 30 and 45 s.

#include <ostream>
#include <string>

#include "core/setting_name.h"
#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// Stops play by a miss, a revive or a pause and follows the player's position and events from
// there. A rewind steps back by RewindTime, raises OnRewindStarted, waits, then raises the two
// finish events, and the song stays paused until StartPlaying. Song-playing events and checkpoints
// are not raised again for ground that is replayed. Tests place the song with SeekTo between
// frames and read the events the fixture has recorded.
enum class Route { Revive, Continue, Resume };

// The expected values follow from the first two numbers: position is at minus rewindTime but not
// below 0, and duration is the span really rewound. At 42.3 with 2.5 that gives 39.8 and 2.5; at
// 0.4 with 1.0 it gives 0.0 and 0.4.
struct RewindCase {
    const char* name;
    Route route;
    double at;          // song position when play stops
    float rewindTime;   // setting RewindTime
    float duration;     // expected OnRewindStarted arguments
    float position;
};
void PrintTo(const RewindCase& c, std::ostream* os) { *os << c.name; }

class Rewind : public SongPlayerFixture, public ::testing::WithParamInterface<RewindCase> {};

TEST_P(Rewind, SetsTheNewPositionAndFinishesAfterTheRewoundSpanPlusHalfASecond) {
    const RewindCase& c = GetParam();
    SettingManager::SetFloat(SettingName::RewindTime, c.rewindTime);
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    host->RunUntil(Now() + 0.5);
    // Play stops at exactly `at`: the seek and the stop happen between two frames.
    SeekTo(c.at);
    // Revive and Resume start the rewind inside the machine's call. Continue is reached from
    // Missed by the machine itself some frames later, hence the wait in that route.
    switch (c.route) {
        case Route::Revive:
            Machine().ChangeToShowRevive();
            ASSERT_TRUE(Machine().ChangeToRevive());
            break;
        case Route::Continue:
            Machine().ChangeToMissed();
            ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }));
            break;
        case Route::Resume:
            Machine().PauseGame();
            EXPECT_NEAR(Player().PausedPosition(), c.at, kFloatSlack);
            ASSERT_TRUE(Machine().ChangeToResume());
            break;
    }
    ASSERT_EQ(events.rewindStarted.size(), 1u);
    const PlayerEvents::Rewind started = events.rewindStarted[0];
    EXPECT_NEAR(started.duration, c.duration, kFloatSlack);
    EXPECT_NEAR(started.position, c.position, kFloatSlack);
    EXPECT_NEAR(Player().GetSongTime(), c.position, kFloatSlack);

    // Built from the rewound span and not from the setting: near the start the wait is 0.4 + 0.5 =
    // 0.9 s, not 1.5 s.
    const double wait = c.duration + 0.5;
    // Measured from the recorded start of the rewind, and two frames short so that frame rounding
    // cannot reach the finish.
    host->RunUntil(started.at + wait - 2 * kFrame);
    EXPECT_TRUE(events.rewindFinishAt.empty()) << "not before the wait is over";
    EXPECT_NEAR(Player().GetSongTime(), c.position, kFloatSlack) << "paused until Playing";
    ASSERT_TRUE(RunUntilTrue([&] { return !events.rewindFinishAt.empty(); }, 1.0));
    EXPECT_NEAR(events.rewindFinishAt[0] - started.at, wait, kFrame + 1e-6);
    ASSERT_EQ(events.rewindFinishedAt.size(), 1u);
    // Exact equality: both events carry the same time, and the order list below tells which came
    // first.
    EXPECT_EQ(events.rewindFinishedAt[0], events.rewindFinishAt[0]) << "OnRewindFinished right after";
    EXPECT_EQ(events.order, (std::vector<std::string>{"started", "finish", "finished"}));

    // The touch: plays at once from the rewound position, fading in from 0.5.
    Machine().StartPlaying();
    host->StepFrame();
    EXPECT_NEAR(Player().GetSongTime(), c.position + kFrame, kFloatSlack);
    EXPECT_LT(Audio().MusicVolume(), 1.0f);
    EXPECT_GE(Audio().MusicVolume(), Mivo_SongPlayer::minimum_sound_fadein);
    // This wait goes by the setting, not the span: near the start it is 1.1 s although only 0.4 s
    // was rewound.
    host->RunUntil(Now() + c.rewindTime + 0.1);
    EXPECT_EQ(Audio().MusicVolume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, Rewind,
    ::testing::Values(RewindCase{"revive_at_42_3", Route::Revive, 42.3, 1.0f, 1.0f, 41.3f},
                      RewindCase{"continue_near_start_clamps_to_0", Route::Continue, 0.4, 1.0f, 0.4f, 0.0f},
                      RewindCase{"resume_after_pause_at_10", Route::Resume, 10.0, 1.0f, 1.0f, 9.0f},
                      RewindCase{"revive_with_rewind_time_2_5", Route::Revive, 42.3, 2.5f, 2.5f, 39.8f}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayedTime = SongPlayerFixture;

TEST_F(PlayedTime, SongPlayingStaysSilentUntilTheReplayPassesTheOldFurthestPoint) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    SeekTo(20.0);
    host->RunUntil(Now() + 1.0);
    Machine().ChangeToMissed();
    // Read right after the miss, before the rewind moves the song back, so it marks the furthest
    // point reached.
    const float furthest = Player().GetPlayedTime();
    EXPECT_NEAR(furthest, Player().GetSongTime(), kFloatSlack);
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }));
    ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());

    // Both lists are cleared together because the loop below pairs their entries by index.
    events.songPlaying.clear();
    events.songPlayingAt.clear();
    const double replayFrom = Now();
    host->RunUntil(replayFrom + 2.0);
    ASSERT_FALSE(events.songPlaying.empty());
    EXPECT_GT(events.songPlaying.front(), furthest);
    // One RewindTime of replay in silence, then one event per frame, each further on.
    EXPECT_NEAR(events.songPlayingAt.front() - replayFrom, 1.0 + kFrame, kFrame + 1e-6);
    for (std::size_t i = 1; i < events.songPlaying.size(); ++i) {
        EXPECT_GT(events.songPlaying[i], events.songPlaying[i - 1]);
        EXPECT_NEAR(events.songPlayingAt[i] - events.songPlayingAt[i - 1], kFrame, 1e-9);
    }
    // Progress is the played time over the clip length, so a rewind does not lower it.
    EXPECT_NEAR(Mivo_SongPlayer::GetSongProgress(), Player().GetPlayedTime() / Player().ClipLength(), 1e-6);
}

TEST_F(PlayedTime, NothingIsPlayedOutsidePlaying) {
    // Stops at ActionPhase without StartPlaying: the song is loaded, but the state is not Playing.
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase(LongSong()));
    // A preview plays the audio in the song list; the game's played time stays 0.
    Player().SkipTo(5.0f);
    Player().PlaySong();
    host->RunUntil(Now() + 1.0);
    EXPECT_GT(Player().GetSongTime(), 5.0);
    EXPECT_TRUE(events.songPlaying.empty());
    EXPECT_EQ(Player().GetPlayedTime(), 0.0f);
}

using CheckPoints = SongPlayerFixture;

TEST_F(CheckPoints, EachIsRaisedOnceInOrderAndNotAgainAfterARewindBelowIt) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    // Each jump lands half a second before a checkpoint and then plays 1 s, so the mark is crossed
    // by playing: 14.5 to 15.5 passes 15.
    for (const double jumpTo : {14.5, 29.5, 44.5}) {
        SeekTo(jumpTo);
        host->RunUntil(Now() + 1.0);
    }
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15, 30, 45}));

    // A miss at 45.5 with a long rewind takes the song back below 45.
    SettingManager::SetFloat(SettingName::RewindTime, 3.0f);
    Machine().ChangeToMissed();
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }));
    // Guards the setup: about 45.5 less 3 is 42.5, so the replay really crosses 45 a second time.
    ASSERT_LT(Player().GetSongTime(), 45.0);
    ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
    // From about 42.5, five seconds lead to about 47.5, well past the checkpoint.
    host->RunUntil(Now() + 5.0);
    ASSERT_GT(Player().GetSongTime(), 46.0);
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15, 30, 45}));
}

TEST_F(CheckPoints, AJumpPastTwoRaisesThemInTwoFramesAndAResetStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    SeekTo(35.0);
    // At 35 both 15 and 30 are already behind, yet a frame raises just one of them. The third step
    // shows that nothing more follows before 45.
    host->StepFrame();
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15}));
    host->StepFrame();
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15, 30}));
    host->StepFrame();
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15, 30}));

    // A new play from Home counts again from the first checkpoint.
    Machine().PauseGame();
    Machine().ChangeToHome(true);
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::ActionPhase; }));
    EXPECT_EQ(Player().GetPlayedTime(), 0.0f);
    Machine().StartPlaying();
    // The seek has to wait for the music, which does not sound at once after StartPlaying.
    ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
    SeekTo(16.0);
    host->StepFrame();
    // At 16 only the first checkpoint is behind; the new 15 shows that the reset forgot the
    // earlier ones.
    EXPECT_EQ(events.checkPoints, (std::vector<int>{15, 30, 15}));
}

}  // namespace
}  // namespace mivo::test_support
