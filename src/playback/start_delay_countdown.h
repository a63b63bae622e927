#pragma once
// The start-delay countdown of the song player: `duration` seconds of real time
// between the first entry into Playing and the start of the audio, which can be
// paused (pause menu, a miss, the app going away) and resumed.
//
// Why not a tween or a routine: the note field reads the countdown through the
// song clock during Update, while tweens and routines advance after Update. A
// ticking countdown is therefore one frame behind the audio at its end, and the
// clock would jump by two frames when the music takes over. This countdown is a
// pure function of the frame's real time (`now`, Time::RealtimeSinceStartup(),
// the same for every reader of one frame and the same steps the audio device
// advances by), so every reader in a frame sees one value and the hand-over to
// the audio is seamless. The owner checks IsOver() once per frame and ends it.
//
// Plain value type; time is passed in.

namespace mivo {

class StartDelayCountdown {
public:
    // Starts (or restarts) from `duration` seconds; a negative or NaN duration counts as 0.
    void Start(double duration, double now);
    // Freezes the remaining time. No-op unless running and not paused.
    void Pause(double now);
    // Lets it run on from where it was paused. No-op unless paused.
    void Resume(double now);
    // Ends it; Remaining() is 0 afterwards.
    void Stop();

    // Started and not yet stopped, paused or not (it stays "running" at 0 until
    // the owner stops it, so the owner can end it exactly once).
    bool IsRunning() const { return m_running; }
    bool IsPaused() const { return m_running && m_paused; }
    double Duration() const { return m_duration; }
    // Seconds left, from Duration() down to 0. Within a rounding slack of 0 it
    // reads 0, so 60 frames of 1/60 s end a 1 s countdown in the 60th frame.
    double Remaining(double now) const;
    // Running, not paused, and nothing left.
    bool IsOver(double now) const { return m_running && !m_paused && Remaining(now) <= 0.0; }

private:
    double Elapsed(double now) const;

    bool m_running = false;
    bool m_paused = false;
    double m_duration = 0.0;
    double m_elapsedBeforeRun = 0.0;  // summed over the runs before the last Resume
    double m_runStart = 0.0;          // `now` of the last Start / Resume
};

}  // namespace mivo
