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
// to the output at real time t". It is heard at t + latency, and the device
// plays `rate` seconds of song per real second, so the heard position implied
// by the latest sample is
//     target(now) = p + (now - latency - t) * rate,
// held at the position of the last transport event while that is still ahead
// (audio from a new position is not heard until it has crossed the latency).
//
// Policy (defaults in SongClockPolicy):
//   latency        set by the device: SdlAudioDevice uses one buffer
//                  (11.6 ms at 512 frames, 44.1 kHz) plus the player's audio
//                  offset, which may change while playing (SetLatency) and may
//                  make the total negative (the clock then runs ahead of the
//                  handed-out audio; a larger latency holds it, as it never
//                  steps back).
//   allowed error  50 ms. If the clock is behind the target by more, it snaps
//                  forward to it in one step. If it is ahead by more, it holds
//                  still until the target catches up (it never steps back).
//                  50 ms is three frames at 60 Hz and over four buffers: far
//                  above scheduling jitter, so only a real discontinuity (device
//                  stall, dropped callbacks) triggers it.
//   device rate    the sound card's clock is not the counter's: real cards
//                  differ by up to 0.01%, SDL's dummy and disk drivers play 4-5%
//                  fast (they sleep 11 ms per 11.6 ms buffer). The clock measures
//                  the rate and runs at it; at real-time rate it would trail a
//                  4.5% fast device by 0.045 x 144 ms = 6.5 ms for good. Each
//                  0.5 s interval of raw samples gives a rate, the least-squares
//                  slope of position against time (with 3 ms of callback jitter
//                  at 60 Hz it is good to 0.2%); the rate used is the median of
//                  the last 8 intervals (4 s), so a step in the raw position (a
//                  late callback, a skip) spoils one interval, not the median.
//                  Intervals off real time by more than 25% are no device clock
//                  (a stall, a burst) and are dropped; the dummy driver is 4.5%
//                  off at 512 frames, 16% at 256. Before the first interval
//                  completes, the open one stands in once it has 3 samples over
//                  30 ms, but only if it differs from 1 beyond doubt (99%, by
//                  Student's t on the fit's standard error): the dummy driver is
//                  followed after about 5 samples, a real-time card with 3 ms of
//                  callback jitter is not sent off by noise. Otherwise the rate
//                  is 1. The rate is the device's and outlives transport
//                  events; each event starts a new interval.
//   drift recovery within the allowed error the clock runs at the device rate
//                  and moves towards the target so that the remaining error
//                  halves every 100 ms, whatever the frame rate. Example: 8 ms
//                  behind -> 4 ms after 100 ms -> 2 ms after 200 ms. Jitter of a
//                  few ms per buffer is averaged over about ten frames.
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

#include <array>
#include <limits>

namespace mivo {

struct SongClockPolicy {
    double latencySeconds = 0.0;
    double allowedErrorSeconds = 0.050;
    double driftHalfLifeSeconds = 0.100;
    // Length of one rate interval (see "device rate").
    double rateIntervalSeconds = 0.500;
    // Measured rates further than this from 1 are dropped; 0 turns rate
    // measuring off (the clock then runs at real-time rate).
    double maxRateDeviation = 0.25;
};

class SongClock {
public:
    SongClock() = default;
    // Out-of-range or NaN policy numbers are a caller bug: asserted, then replaced
    // by 0 (latency, half-life, max rate deviation: measuring off) or the default
    // (allowed error, rate interval).
    explicit SongClock(const SongClockPolicy& policy);

    const SongClockPolicy& Policy() const { return m_policy; }
    // Replaces the latency, from the next Update on. NaN or infinity: asserted, then 0.
    void SetLatency(double seconds);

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
    // Seconds of song the device plays per real second, as measured so far
    // (1 until a rate interval has been measured). For diagnostics and tests.
    double Rate() const { return m_rate; }

private:
    // 8 intervals of 0.5 s: 4 s of history for the median.
    static constexpr int kRateIntervals = 8;
    // The open interval gives a provisional rate from this span (and 3 samples) on.
    static constexpr double kProvisionalSpanSeconds = 0.030;

    // Running sums for a least-squares line through one interval's raw samples,
    // relative to its first sample (t: time, p: position) to keep them small.
    struct LineFit {
        int n = 0;
        double t0 = 0.0, p0 = 0.0;
        double st = 0.0, sp = 0.0, stt = 0.0, stp = 0.0, spp = 0.0;
        double span = 0.0;
    };

    double Target(double now) const;
    double Clamp(double position) const;
    void MeasureRate(double position, double sampledAt);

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
    // Rate measuring: the open interval, and the rates of the last
    // kRateIntervals intervals (a ring, m_rateCount of them filled).
    LineFit m_fit;
    std::array<double, kRateIntervals> m_intervalRates{};
    int m_rateCount = 0;
    int m_rateNext = 0;
    double m_rate = 1.0;
};

}  // namespace mivo
