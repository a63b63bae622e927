// The start delay and the song clock the notes follow: the clock runs from -delay
// up to 0 in real time while the audio waits at 0, then is the audio position, so
// a note of chart time T meets the sync bar when the music is at T. Interruptions
// during the countdown (pause menu, a miss, the app going away, going Home) must
// leave exactly one countdown that ends exactly once per start.

#include <ostream>
#include <string>

#include "core/setting_name.h"
#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// Every sample from `first` on lies on the line clock = (t - t0) - delay, and the
// audio position is max(0, clock): the audio waits at 0 during the countdown and
// follows the clock exactly afterwards. Both probes (before and after the player in
// the update order) must agree.
void ExpectLinearClock(const std::vector<ClockProbe::Sample>& samples, std::size_t first, double t0, double delay,
                       const char* probe) {
    ASSERT_GT(samples.size(), first + 10) << probe;
    for (std::size_t i = first; i < samples.size(); ++i) {
        const double t = static_cast<double>(samples[i].frame) * kFrame;
        const double expected = (t - t0) - delay;
        ASSERT_NEAR(samples[i].clock, expected, 1e-6) << probe << " at t - t0 = " << (t - t0);
        ASSERT_NEAR(samples[i].songTime, std::max(0.0, expected), 1e-6) << probe << " at t - t0 = " << (t - t0);
    }
}

struct DelayCase {
    const char* name;
    float delay;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class StartDelay : public SongPlayerFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StartDelay, ClockRunsFromMinusDelayIntoTheAudioWithoutAJump) {
    const DelayCase& c = GetParam();
    SettingManager::SetFloat(SettingName::StartDelay, c.delay);
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase(LongSong()));
    // Before the touch the notes stand one delay up.
    EXPECT_NEAR(Player().GetSongClock(), -c.delay, 1e-9);

    const std::size_t before = samplesBefore.size();
    const std::size_t after = samplesAfter.size();
    const double t0 = Now();
    Machine().StartPlaying();
    host->RunUntil(t0 + c.delay + 2.0);

    ExpectLinearClock(samplesBefore, before, t0, c.delay, "probe before the player");
    ExpectLinearClock(samplesAfter, after, t0, c.delay, "probe after the player");
    EXPECT_LE(LargestStep(samplesBefore, before), kFrame + 1e-9);
    EXPECT_TRUE(Monotonic(samplesAfter, after));
    ASSERT_EQ(events.songStarts, 1);
    EXPECT_NEAR(events.songStartAt[0] - t0, c.delay, 1e-6) << "the song start is reported when the audio starts";
    EXPECT_FALSE(Player().IsDelayPlayingStarted());
}

INSTANTIATE_TEST_SUITE_P(Delays, StartDelay,
                         ::testing::Values(DelayCase{"default_1s", 1.0f}, DelayCase{"half_second", 0.5f},
                                           DelayCase{"two_seconds", 2.0f}, DelayCase{"none", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using SongClock = SongPlayerFixture;

TEST_F(SongClock, ASecondEntryIntoPlayingAfterAPauseResumesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(LongSong()));
    host->RunUntil(Now() + 2.0);
    Machine().PauseGame();
    host->RunUntil(Now() + 1.0);
    ASSERT_TRUE(Machine().ChangeToResume());
    ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
    const double resumedAt = Player().GetSongTime();
    host->StepFrame();
    EXPECT_NEAR(Player().GetSongTime(), resumedAt + kFrame, 1e-9) << "no second countdown";
    EXPECT_NEAR(Player().GetSongClock(), Player().GetSongTime(), 1e-12);
    EXPECT_EQ(events.songStarts, 1);
}

// What interrupts the countdown 0.4 s into it, and how play comes back.
enum class Interruption { PauseMenu, AppAway, Miss, PauseThenHome, PauseInActionPhase, PauseAfterRestart };

struct InterruptCase {
    const char* name;
    Interruption interruption;
    double remainingAtReturn;  // of the countdown when Playing is entered again
    int songStarts;            // in total, one per start
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class CountdownInterrupted : public SongPlayerFixture, public ::testing::WithParamInterface<InterruptCase> {
protected:
    // Back to Playing after a Paused: Resume, the rewind wait, the touch.
    void ResumeFromPaused() {
        ASSERT_EQ(State(), GameState::Paused);
        ASSERT_TRUE(Machine().ChangeToResume());
        ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
    }
};

TEST_P(CountdownInterrupted, TheCountdownEndsOnceAndTheClockMeetsTheAudio) {
    const InterruptCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase(LongSong()));

    switch (c.interruption) {
        case Interruption::PauseMenu:
            Machine().StartPlaying();
            host->RunUntil(Now() + 0.4);
            Machine().PauseGame();
            EXPECT_TRUE(Player().IsDelayPlayingPaused());
            host->RunUntil(Now() + 2.0);
            EXPECT_EQ(Player().GetSongTime(), 0.0) << "the audio waits while the countdown is paused";
            ASSERT_NO_FATAL_FAILURE(ResumeFromPaused());
            break;
        case Interruption::AppAway: {
            Machine().StartPlaying();
            const double away = Now() + 0.4;
            host->Script({ScriptedInput::Focus(away, false), ScriptedInput::Focus(away + 3.0, true)});
            host->RunUntil(away + 1.0);
            EXPECT_TRUE(Player().IsDelayPlayingPaused());
            EXPECT_EQ(Audio().MusicVolume(), 0.0f) << "silent while away";
            host->RunUntil(away + 3.2);
            EXPECT_EQ(Audio().MusicVolume(), 1.0f);
            ASSERT_NO_FATAL_FAILURE(ResumeFromPaused());
            break;
        }
        case Interruption::Miss:
            Machine().StartPlaying();
            host->RunUntil(Now() + 0.4);
            Machine().ChangeToMissed();
            host->RunUntil(Now() + 1.5);
            EXPECT_EQ(Player().GetSongTime(), 0.0) << "a miss stops the countdown too";
            ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }));
            ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
            break;
        case Interruption::PauseThenHome:
            Machine().StartPlaying();
            host->RunUntil(Now() + 0.4);
            Machine().PauseGame();
            host->RunUntil(Now() + 0.5);
            Machine().ChangeToHome(true);
            EXPECT_FALSE(Player().IsDelayPlayingStarted()) << "Home ends the paused countdown";
            ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::ActionPhase; }));
            Machine().StartPlaying();
            break;
        case Interruption::PauseInActionPhase:
            Machine().PauseGame();
            host->RunUntil(Now() + 0.5);
            ASSERT_NO_FATAL_FAILURE(ResumeFromPaused());
            break;
        case Interruption::PauseAfterRestart:
            Machine().StartPlaying();
            ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
            host->RunUntil(Now() + 1.0);
            Machine().ChangeToShowRevive();
            Machine().ChangeToFailed();
            ASSERT_TRUE(Machine().ChangeToRestart());
            Machine().PauseGame();
            host->RunUntil(Now() + 0.5);
            ASSERT_NO_FATAL_FAILURE(ResumeFromPaused());
            break;
    }
    ASSERT_EQ(State(), GameState::Playing);

    // From the last entry into Playing on, one countdown of what was left.
    const std::size_t first = samplesAfter.size();
    const std::size_t firstBefore = samplesBefore.size();
    const double t1 = Now();
    const int startsBefore = events.songStarts;
    host->RunUntil(t1 + 3.0);
    ExpectLinearClock(samplesAfter, first, t1, c.remainingAtReturn, "probe after the player");
    ExpectLinearClock(samplesBefore, firstBefore, t1, c.remainingAtReturn, "probe before the player");
    EXPECT_EQ(events.songStarts, c.songStarts);
    ASSERT_EQ(events.songStarts, startsBefore + 1) << "exactly one start after the return";
    EXPECT_NEAR(events.songStartAt.back() - t1, c.remainingAtReturn, 1e-6);
    EXPECT_FALSE(Player().IsDelayPlayingStarted());
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, CountdownInterrupted,
    ::testing::Values(InterruptCase{"pause_menu", Interruption::PauseMenu, 0.6, 1},
                      // Focus goes at the start of the frame that would have reached 0.4 s.
                      InterruptCase{"app_away", Interruption::AppAway, 0.6 + kFrame, 1},
                      InterruptCase{"miss", Interruption::Miss, 0.6, 1},
                      InterruptCase{"pause_then_home", Interruption::PauseThenHome, 1.0, 1},
                      InterruptCase{"pause_in_action_phase", Interruption::PauseInActionPhase, 1.0, 1},
                      InterruptCase{"pause_after_restart", Interruption::PauseAfterRestart, 1.0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongClock, ResumingAPauseDuringTheCountdownRewindsToZero) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase(LongSong()));
    Machine().StartPlaying();
    host->RunUntil(Now() + 0.4);
    Machine().PauseGame();
    EXPECT_EQ(Player().PausedPosition(), 0.0f) << "ActionPhase paused the primed song at 0, and nothing since";
    ASSERT_TRUE(Machine().ChangeToResume());
    ASSERT_EQ(events.rewindStarted.size(), 1u);
    EXPECT_EQ(events.rewindStarted[0].duration, 0.0f);
    EXPECT_EQ(events.rewindStarted[0].position, 0.0f) << "0 - RewindTime is clamped to the start";
    EXPECT_EQ(Player().GetSongTime(), 0.0);
    EXPECT_NEAR(Player().GetSongClock(), -0.6, 1e-6) << "the clock keeps what the countdown has left";
}

}  // namespace
}  // namespace mivo::test_support
