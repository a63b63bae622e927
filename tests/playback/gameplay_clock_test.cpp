#include "playback/gameplay_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mivo {
namespace {

struct ClockCase {
    std::string name;
    GameplayClockInputs in;
    double songClock;
    double shownClock;
    bool running;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

GameplayClockInputs Inputs(double songTime, bool music, bool countdown, bool countdownPaused, double remaining,
                           bool started, double delay) {
    GameplayClockInputs in;
    in.songTime = songTime;
    in.musicPlaying = music;
    in.countdownRunning = countdown;
    in.countdownPaused = countdownPaused;
    in.countdownRemaining = remaining;
    in.gameStarted = started;
    in.startDelay = delay;
    in.presentLead = 0.025;
    return in;
}

class MakeClock : public testing::TestWithParam<ClockCase> {};

TEST_P(MakeClock, GivesTheClockTheNotesMoveByAndTheOneTheyAreShownAt) {
    const ClockCase& c = GetParam();
    const GameplayClock clock = MakeGameplayClock(c.in);
    EXPECT_DOUBLE_EQ(clock.songTime, c.in.songTime);
    EXPECT_DOUBLE_EQ(clock.songClock, c.songClock);
    EXPECT_DOUBLE_EQ(clock.shownClock, c.shownClock);
    EXPECT_EQ(clock.running, c.running);
}

// Present lead 0.025 s in every case.
INSTANTIATE_TEST_SUITE_P(
    Clocks, MakeClock,
    testing::Values(
        // Loaded, before the first start: the notes wait one start delay up, still.
        ClockCase{"before_the_first_start", Inputs(0.0, false, false, false, 0.0, false, 1.5), -1.5, -1.5, false},
        // The countdown runs: the clock climbs from -delay, shown a present lead ahead.
        ClockCase{"countdown_running", Inputs(0.0, false, true, false, 0.4, true, 0.0), -0.4, -0.375, true},
        // Paused countdown: frozen, nothing ahead.
        ClockCase{"countdown_paused", Inputs(0.0, false, true, true, 0.4, true, 0.0), -0.4, -0.4, false},
        // The countdown's last frame reads 0 and hands over to the music.
        ClockCase{"countdown_at_zero", Inputs(0.0, false, true, false, 0.0, true, 0.0), 0.0, 0.025, true},
        ClockCase{"music_playing", Inputs(42.3, true, false, false, 0.0, true, 0.0), 42.3, 42.325, true},
        // Paused music (a miss, the pause menu) or the silent run-on past the audio.
        ClockCase{"music_paused", Inputs(42.3, false, false, false, 0.0, true, 0.0), 42.3, 42.3, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mivo
