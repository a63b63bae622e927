#include "playback/gameplay_clock.h"

namespace mivo {

GameplayClock MakeGameplayClock(const GameplayClockInputs& in) {
    GameplayClock clock;
    clock.songTime = in.songTime;
    if (in.countdownRunning) {
        clock.songClock = in.songTime - in.countdownRemaining;
    } else if (!in.gameStarted) {
        // Before the first start the notes stand where the countdown will take them from.
        clock.songClock = in.songTime - in.startDelay;
    } else {
        clock.songClock = in.songTime;
    }
    clock.running = (in.countdownRunning && !in.countdownPaused) || in.musicPlaying;
    clock.shownClock = clock.running ? clock.songClock + in.presentLead : clock.songClock;
    return clock;
}

}  // namespace mivo
