#pragma once
// The two clocks of a frame.
//
// Real time is never scaled: the game's own waits (the 0.5 s home lock, the 2 s
// after a miss, interface tweens) follow it so they go on while the time scale is 0.
// Game time is real time times the time scale; it stands still while an ad shows
// or the app is away (the game sets the scale to 0 then).
//
// The frame loop calls BeginFrame() once per frame with the real time that passed;
// every reader sees the same values for the whole frame.

#include <cstdint>

namespace mivo {

class Time {
public:
    // A hitch longer than this (a debugger stop, a slow load) is counted as this
    // much game time, so physics and motion do not jump across half the screen.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
    // Weight of the newest frame in the smoothed frame time (exponential average,
    // about 10 frames of memory).
    static constexpr double kSmoothingWeight = 0.1;

    void BeginFrame(double realDeltaSeconds);

    // Game time of this frame: real time times the time scale, capped by kMaximumDeltaTime.
    float DeltaTime() const { return static_cast<float>(m_delta); }
    double DeltaTimeExact() const { return m_delta; }
    // Real time of this frame, capped by kMaximumDeltaTime but never scaled.
    float UnscaledDeltaTime() const { return static_cast<float>(m_unscaledDelta); }
    double UnscaledDeltaTimeExact() const { return m_unscaledDelta; }
    // Smoothed game frame time, for frame-rate displays and gentle easing.
    float SmoothDeltaTime() const { return static_cast<float>(m_smoothDelta); }
    // Raw real time of this frame, uncapped, as the backend measured it.
    double RawRealDeltaTime() const { return m_rawRealDelta; }

    // Seconds from the start of this frame until it reaches the screen, as the
    // backend measured it over the last frames (about one refresh when presenting
    // waits for vsync; 0 in the headless backend unless a test scripts one). The
    // note field places notes for that moment; the backend sets it before the
    // frame runs. Negative or non-finite counts as 0.
    double PresentLead() const { return m_presentLead; }
    void SetPresentLead(double seconds);

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale);

    // Game time since start (sum of DeltaTime).
    double GameTime() const { return m_gameTime; }
    // Real time since start (sum of raw real deltas).
    double RealtimeSinceStartup() const { return m_realTime; }
    std::int64_t FrameCount() const { return m_frameCount; }

private:
    double m_delta = 0;
    double m_unscaledDelta = 0;
    double m_smoothDelta = 0;
    double m_rawRealDelta = 0;
    double m_gameTime = 0;
    double m_realTime = 0;
    double m_presentLead = 0;
    float m_timeScale = 1;
    std::int64_t m_frameCount = 0;
};

}  // namespace mivo
