// The end of the song 3 s (real time) after the last note, its cancellation by a
// miss, and the app going away mid-song: what the song player does with the
// state machine's suspend signal.

#include <ostream>
#include <string>

#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// Times the end of a song from its last note and follows what a miss, a revive offer or a loss of
// focus does to that wait. OnLastNoteHit starts it, and the state machine sees it through the
// IsSongEndPending hook. A miss or revive offer cancels the wait, while lost focus leaves it
// counting. When focus returns, a pending end lets play go on from the same position; without one
// the game is Paused and resumes through a rewind.
enum class DuringWait { Nothing, Missed, ShowRevive };

struct EndCase {
    const char* name;
    DuringWait interruption;
    double interruptAfter;  // seconds after the last note
    // False for a cancelled wait: then no song end may come at all, not just a later one.
    bool songEnds;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SongEnd : public SongPlayerFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SongEnd, ComesThreeSecondsAfterTheLastNoteUnlessAMissCancelsIt) {
    const EndCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    host->RunUntil(Now() + 1.0);
    const double hit = Now();
    Player().OnLastNoteHit();
    EXPECT_TRUE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());
    ASSERT_TRUE(StatesManager::IsSongEndPending.Provided());
    EXPECT_TRUE(StatesManager::IsSongEndPending.AskOr(false)) << "the state machine sees the pending end";

    if (c.interruption != DuringWait::Nothing) {
        host->RunUntil(hit + c.interruptAfter);
        if (c.interruption == DuringWait::Missed) {
            Machine().ChangeToMissed();
        } else {
            Machine().ChangeToShowRevive();
        }
        // Checked with no frame in between, so the wait is cancelled inside the state change
        // itself.
        EXPECT_EQ(events.endWaitStopped, 1);
        EXPECT_FALSE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());
        EXPECT_TRUE(log.Contains("Song end coroutine stopped."));
    }
    host->RunUntil(hit + 3.0 - kFrame);
    EXPECT_TRUE(events.songEndAt.empty()) << "not before 3 s";
    // Twice the wait, so an end that was only put off would show: a wait begun anew at 1.5 s would
    // finish at 4.5 s.
    host->RunUntil(hit + 6.0);

    if (c.songEnds) {
        ASSERT_EQ(events.songEndAt.size(), 1u);
        EXPECT_NEAR(events.songEndAt[0] - hit, 3.0, kFrame + 1e-6);
        EXPECT_EQ(State(), GameState::Complete) << "the state machine hears OnSongEnd";
        EXPECT_FALSE(Audio().IsMusicPlaying());
        EXPECT_EQ(events.endWaitStopped, 0);
    } else {
        EXPECT_TRUE(events.songEndAt.empty());
        EXPECT_NE(State(), GameState::Complete);
    }
    EXPECT_FALSE(Mivo_SongPlayer::IS_WATING_FOR_SONG_END());
    EXPECT_FALSE(StatesManager::IsSongEndPending.AskOr(false));
}

// The 2.9 s case cancels a tenth of a second before the end is due, the 1.5 s case in the middle
// of the wait.
INSTANTIATE_TEST_SUITE_P(
    Waits, SongEnd,
    ::testing::Values(EndCase{"uninterrupted", DuringWait::Nothing, 0.0, true},
                      EndCase{"missed_halfway", DuringWait::Missed, 1.5, false},
                      EndCase{"show_revive_just_before", DuringWait::ShowRevive, 2.9, false}),
    [](const auto& info) { return std::string(info.param.name); });

using AppAway = SongPlayerFixture;

TEST_F(AppAway, MidSongTheSongFreezesAndResumeRewindsFromWhereItStopped) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    SeekTo(5.0);
    const double away = Now();
    // Scripted for the present time, so the loss of focus is handled in the very next frame.
    host->Script({ScriptedInput::Focus(away, false), ScriptedInput::Focus(away + 3.0, true)});
    host->StepFrame();  // focus goes in this frame, before any of its time is played
    const double stoppedAt = Player().GetSongTime();
    EXPECT_NEAR(stoppedAt, 5.0, 1e-9);
    EXPECT_FALSE(Audio().IsMusicPlaying());
    EXPECT_EQ(Audio().MusicVolume(), 0.0f);
    host->RunUntil(away + 2.0);
    EXPECT_EQ(Player().GetSongTime(), stoppedAt) << "the song waits while the app is away";

    // 0.2 s past the return of focus, which leaves the machine time to reach Paused.
    host->RunUntil(away + 3.2);
    ASSERT_EQ(State(), GameState::Paused);
    EXPECT_EQ(Audio().MusicVolume(), 1.0f);
    EXPECT_FALSE(Audio().IsMusicPlaying()) << "Paused: play goes on only through Resume";
    ASSERT_TRUE(Machine().ChangeToResume());
    ASSERT_EQ(events.rewindStarted.size(), 1u);
    EXPECT_NEAR(events.rewindStarted[0].duration, 1.0f, kFloatSlack);
    // An ordinary rewind: stopped at 5.0 with 1 s to go back, the song waits at 4.0.
    EXPECT_NEAR(events.rewindStarted[0].position, stoppedAt - 1.0, kFloatSlack);
}

TEST_F(AppAway, WithTheEndPendingThePlayGoesOnFromWhereItStoppedAndTheSongEnds) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    host->RunUntil(Now() + 1.0);
    const double hit = Now();
    Player().OnLastNoteHit();
    const double away = hit + 0.5;
    host->Script({ScriptedInput::Focus(away, false), ScriptedInput::Focus(away + 1.0, true)});
    host->RunUntil(away);
    // Taken as focus goes; the later checks compare with it exactly, so even one frame of drift
    // would fail.
    const double stoppedAt = Player().GetSongTime();
    EXPECT_FALSE(Audio().IsMusicPlaying());
    host->RunUntil(away + 1.0);
    EXPECT_EQ(Player().GetSongTime(), stoppedAt);

    // 0.1 s after the return the machine stays in Playing (the end is pending), and
    // the song continues from the very position it stopped at.
    ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }, 0.5));
    const double resumedAt = Now();
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Player().GetSongTime(), stoppedAt);
    host->RunUntil(resumedAt + 0.5);
    // Song time and real time since the return must advance alike; a jump to make up for the
    // second away would break this.
    EXPECT_NEAR(Player().GetSongTime() - stoppedAt, Now() - resumedAt, 1e-6) << "no stretch of song skipped";
    EXPECT_EQ(Audio().MusicVolume(), 1.0f);

    host->RunUntil(hit + 3.5);
    ASSERT_EQ(events.songEndAt.size(), 1u);
    // The song stood still for over 1 s of these 3 s, so the end comes at an earlier song position
    // than in an unbroken play.
    EXPECT_NEAR(events.songEndAt[0] - hit, 3.0, kFrame + 1e-6) << "the end wait counts real time";
    EXPECT_EQ(State(), GameState::Complete);
}

}  // namespace
}  // namespace mivo::test_support
