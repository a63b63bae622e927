#pragma once
// SongClock turns the raw playback position of an audio device into the
// position the player hears: smooth, monotonic, in step with the speaker.
//
// Why it is needed: a mixer's raw position moves in steps of one audio buffer
// (512 frames at 44.1 kHz = 11.6 ms), each step arrives with scheduling jitter,
// and the frames it counts reach the speaker only after the output latency.
// Reading it directly would make notes stutter and run ahead of the music.
//
// The model. A raw sample (p, t) says "the frame at song position p was handed
// to the output at real time t". It is heard at t + latency, so the heard
// position implied by the latest sample is
//     target(now) = p + (now - t) - latency,
// held at the position of the last transport event while that is still ahead
// (audio from a new position is not heard until it has crossed the latency).
//
// Policy (defaults in SongClockPolicy):
//   latency        set by the device: SdlAudioDevice uses one buffer
//                  (11.6 ms at 512 frames, 44.1 kHz) plus any known extra.
//   allowed error  50 ms. If the clock is behind the target by more, it snaps
//                  forward to it in one step. If it is ahead by more, it holds
//                  still until the target catches up (it never steps back).
//                  50 ms is three frames at 60 Hz and over four buffers: far
//                  above scheduling jitter, so only a real discontinuity (device
//                  stall, dropped callbacks) triggers it.
//   drift recovery within the allowed error the clock runs at real-time rate and
//                  moves towards the target so that the remaining error halves
//                  every 100 ms, whatever the frame rate. Example: 8 ms behind
//                  -> 4 ms after 100 ms -> 2 ms after 200 ms. Jitter of a few ms
//                  per buffer is averaged over about ten frames.
//   first sample   after Start or Seek the clock holds at the event position and
//                  then follows the first raw sample exactly (no smoothing), so
//                  the start of a song is placed to the buffer, not to the
//                  half-life. With no raw samples at all it runs from the event
//                  after `latency`, at real-time rate.
//   monotonic      the position never decreases except on Start, Seek and Stop.
//   bounds         clamped to [0, end]; end is the clip length (SetEnd).
//
// Time is passed in (`now`, seconds on any monotonic real-time base); the clock
// never reads a clock itself. A `now` earlier than the previous one (counter
// glitch) counts as no time passing.
//
// Who calls what: the audio device owns one SongClock, calls the transport
// events as the game calls play/pause/seek, AddRawPosition whenever its mixer
// reports a new raw position, and Update once per frame; the game reads the
// result through AudioDevice::MusicPosition().

#include <limits>

namespace mivo {

struct SongClockPolicy {
    double latencySeconds = 0.0;
    double allowedErrorSeconds = 0.050;
    double driftHalfLifeSeconds = 0.100;
};

class SongClock {
public:
    SongClock() = default;
    // Negative or NaN policy numbers are a caller bug: asserted, then replaced by 0
    // (latency, half-life) or the default (allowed error).
    explicit SongClock(const SongClockPolicy& policy);

    const SongClockPolicy& Policy() const { return m_policy; }

    // Upper bound of the position (the clip length); infinity when unknown.
    void SetEnd(double seconds);
    double End() const { return m_end; }

    // Transport events: the only moves that may go backwards.
    // Start: starts running from `position` (play, or resume from a pause).
    void Start(double position, double now);
    // Pause: advances to `now`, then freezes there. No-op when not running.
    void Pause(double now);
    // Seek: jumps exactly to `position`; running stays running, paused stays paused.
    void Seek(double position, double now);
    // Stop: position 0, not running.
    void Stop();

    // A raw position from the device: `position` was handed to the output at
    // `sampledAt`. Ignored when not running and when taken before the last
    // transport event (it describes audio from before the jump).
    void AddRawPosition(double position, double sampledAt);

    // Once per frame: moves the position to `now`. Returns Position().
    double Update(double now);

    double Position() const { return m_position; }
    bool IsRunning() const { return m_running; }

private:
    double Target(double now) const;
    double Clamp(double position) const;

    SongClockPolicy m_policy;
    double m_end = std::numeric_limits<double>::infinity();
    bool m_running = false;
    double m_position = 0.0;
    double m_lastNow = 0.0;
    // The last transport event: where it put the clock and when.
    double m_eventPosition = 0.0;
    double m_eventTime = 0.0;
    // The latest raw sample; until one arrives after an event, the event itself
    // stands in as one (position handed over at the event time).
    double m_rawPosition = 0.0;
    double m_rawTime = 0.0;
    bool m_haveRawSinceEvent = false;
    // True from Start/Seek until the first raw sample has put the target past
    // the event position: the clock follows the target exactly.
    bool m_following = true;
};

}  // namespace mivo
