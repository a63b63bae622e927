// Audio shorter than its chart: a truncated or wrong file must not hold the
// song in Playing for good. The song runs on, silent, past the audio's end, so
// the chart can be played out and the song end as any other.

#include <string>

#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// Plays a half-second silent file as the song and checks that the song clock keeps going once the
// audio has run out. The fixture writes the file in SetUp, and PlayUntilSongTime waits on the
// player's clock, not on the music. From a point past the audio's end the tests let the song end,
// restart it, or miss and rewind.
constexpr double kShortAudio = 0.5;

class ShortAudio : public SongPlayerFixture {
protected:
    void SetUp() override {
        SongPlayerFixture::SetUp();
        shortSongPath = folder.File("short_song.wav");
        WriteSilentWav(shortSongPath, kShortAudio);
    }
    SongInfo ShortSong() const { return Local("short", shortSongPath); }
    // Plays until the song is `seconds` in (past the audio's end if need be).
    bool PlayUntilSongTime(double seconds) {
        // The time allowed grows with the target, 7.5 s for 2.5, so a clock that stands still
        // fails the test instead of hanging it.
        return RunUntilTrue([&] { return Player().GetSongTime() >= seconds; }, seconds + 5.0);
    }
    std::string shortSongPath;
};

TEST_F(ShortAudio, TheSongClockRunsOnPastTheAudiosEndWithOneWarning) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(ShortSong()));
    ASSERT_DOUBLE_EQ(Player().ClipLength(), kShortAudio);
    // Samples taken before this point belong to the start of play and are left out of the checks.
    const std::size_t first = samplesAfter.size();
    ASSERT_TRUE(PlayUntilSongTime(3.0)) << "the clock stopped at " << Player().GetSongTime();
    EXPECT_TRUE(Monotonic(samplesAfter, first));
    EXPECT_LE(LargestStep(samplesAfter, first), kFrame + 1e-9) << "the clock runs on in real time, without a jump";
    int warnings = 0;
    for (const std::string& line : log.Lines()) warnings += line.find("ends at 0.5 s, before its chart") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_GE(events.songPlaying.back(), 2.9f) << "the played time follows the run-on";
    // Progress is capped: about 3 s played over a 0.5 s clip would otherwise give 6.
    EXPECT_FLOAT_EQ(Mivo_SongPlayer::GetSongProgress(), 1.0f);
}

TEST_F(ShortAudio, TheLastNotePastTheAudioEndsTheSongAndAReplayStartsAtZero) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(ShortSong()));
    ASSERT_TRUE(PlayUntilSongTime(2.0));
    Player().OnLastNoteHit();
    host->RunUntil(Now() + 3.0 + 2 * kFrame);
    ASSERT_EQ(events.songEndAt.size(), 1u);
    EXPECT_EQ(State(), GameState::Complete);
    const double ended = Player().GetSongTime();
    host->RunUntil(Now() + 1.0);
    EXPECT_EQ(Player().GetSongTime(), ended) << "the run-on stops with the song";

    ASSERT_TRUE(Machine().ChangeToRestart());
    // Holds right after the restart call, before a frame has run.
    EXPECT_EQ(Player().GetSongTime(), 0.0);
    host->StepFrame();
    Machine().StartPlaying();
    ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
    host->RunUntil(Now() + 0.2);
    EXPECT_NEAR(Player().GetSongTime(), 0.2, 2 * kFrame) << "a replay plays the audio from its start";
}

// A miss past the audio's end rewinds within the run-on or back into the audio.
struct ShortAudioRewindCase {
    const char* name;
    double missAt;
    double expectedAfterRewind;  // RewindTime 1 s
    // True when the rewound point lies before the audio's end at 0.5 s.
    bool audioPlaysAgain;
};
void PrintTo(const ShortAudioRewindCase& c, std::ostream* os) { *os << c.name; }

class ShortAudioRewind : public ShortAudio, public ::testing::WithParamInterface<ShortAudioRewindCase> {};

TEST_P(ShortAudioRewind, PausesTheRunOnAndRewindsFromWhereItWas) {
    const ShortAudioRewindCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(ShortSong()));
    ASSERT_TRUE(PlayUntilSongTime(c.missAt));
    Machine().ChangeToMissed();
    const double missed = Player().GetSongTime();
    // Shorter than the stay in Missed, so the rewind has not yet moved the position when it is
    // compared.
    host->RunUntil(Now() + 0.5);
    EXPECT_EQ(Player().GetSongTime(), missed) << "a pause freezes the run-on";
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::Continue; }));
    // Close against the real miss position, then loosely against the table, because the miss can
    // land up to a frame after missAt.
    EXPECT_NEAR(Player().GetSongTime(), missed - 1.0, 1e-4);
    EXPECT_NEAR(Player().GetSongTime(), c.expectedAfterRewind, kFrame + 1e-4);
    ASSERT_NO_FATAL_FAILURE(FinishRewindAndPlay());
    const double resumed = Player().GetSongTime();
    // Short enough to stay inside the audio: 0.2 + 0.25 = 0.45 is still before 0.5, so the music
    // is playing when checked, while 1.5 + 0.25 = 1.75 is far past it.
    host->RunUntil(Now() + 0.25);
    EXPECT_NEAR(Player().GetSongTime(), resumed + 0.25, 2 * kFrame) << "the song goes on from the rewound point";
    EXPECT_EQ(Audio().IsMusicPlaying(), c.audioPlaysAgain);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortAudioRewind,
                         ::testing::Values(ShortAudioRewindCase{"within_the_run_on", 2.5, 1.5, false},
                                           ShortAudioRewindCase{"back_into_the_audio", 1.2, 0.2, true}),
                         [](const ::testing::TestParamInfo<ShortAudioRewindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mivo::test_support
