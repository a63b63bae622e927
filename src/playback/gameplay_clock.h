#pragma once
// The gameplay clock of one frame, as a value: the song player works it out once
// per frame (and again only after it moved the song itself) and the note field
// takes it whole, so every reader of a frame places notes by the same numbers.
//
//   songTime    the heard audio position in seconds (0 with no clip), plus the
//               silent run-on past audio that ends before its chart.
//   songClock   what the notes move by: songTime minus what is left of the start
//               delay. Before the first start since a reset it reads
//               songTime - startDelay; during the countdown it runs from -delay up
//               to 0 in real time (frozen while the countdown is paused); then it
//               equals songTime. A note of chart time T meets the sync bar when the
//               music is at T, and the clock is continuous at the countdown's end.
//   shownClock  songClock as it will read when this frame reaches the screen:
//               plus the frame's present lead while the clock runs (the countdown
//               or the music), plain songClock while it stands still.
//
// Monotonic between seeks (rewinds, resets, SkipTo), because songTime is.

namespace mivo {

struct GameplayClock {
    double songTime = 0.0;
    double songClock = 0.0;
    double shownClock = 0.0;
    // The countdown or the music runs: the clock will have moved by the next frame.
    bool running = false;
};

// What the clock is made from, all read in the same frame.
struct GameplayClockInputs {
    double songTime = 0.0;
    bool musicPlaying = false;
    bool countdownRunning = false;  // started and not yet ended, paused or not
    bool countdownPaused = false;
    double countdownRemaining = 0.0;
    bool gameStarted = false;  // the first start since the last reset has happened
    double startDelay = 0.0;   // the StartDelay setting, >= 0
    double presentLead = 0.0;  // Time::PresentLead of the frame
};

// Pure: the same inputs give the same clock.
GameplayClock MakeGameplayClock(const GameplayClockInputs& in);

}  // namespace mivo
