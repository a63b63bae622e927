#include "platform/audio/song_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {
namespace {

constexpr double kMs = 0.001;
// SDL's dummy driver: a 512-frame buffer at 44.1 kHz (11.61 ms) every 11 ms.
constexpr double kDummyPaceRateError = 11.0 / (512.0 / 44.1) - 1.0;

// A deterministic stand-in for a sound card and its mixer thread. Callback k
// hands out song frames from RawAt(k) and runs at CallbackTime(k): one buffer
// period apart (the card's clock may run slightly off the counter's), each
// late or early by a fixed pseudo-random jitter. The card holds one buffer, so
// what callback k hands out starts sounding one period after the callback was
// due, and the listener hears Heard(t).
struct SimulatedMixer {
    double bufferSeconds = 512.0 / 44100.0;
    double rateError = 0.0;       // card clock vs counter: period = buffer * (1 + rateError)
    double firstCallback = 0.0;   // when callback 0 is due
    double jitterSeconds = 0.0;   // each callback runs up to this much early or late
    double startPosition = 0.0;   // song position the first callback hands out

    double Period() const { return bufferSeconds * (1.0 + rateError); }
    double Jitter(int k) const {
        std::uint32_t x = static_cast<std::uint32_t>(k) * 2654435761u + 0x9e3779b9u;
        x ^= x >> 15;
        x *= 0x2c1b3c6du;
        x ^= x >> 12;
        return jitterSeconds * (static_cast<double>(x) / 4294967295.0 * 2.0 - 1.0);
    }
    double CallbackTime(int k) const { return firstCallback + k * Period() + Jitter(k); }
    double RawAt(int k) const { return startPosition + k * bufferSeconds; }
    double Heard(double t) const {
        const double sounding = firstCallback + Period();
        if (t <= sounding) return startPosition;
        return startPosition + (t - sounding) / (1.0 + rateError);
    }
    // The latest callback that has run by time t, or -1.
    int LatestCallback(double t) const {
        int k = static_cast<int>(std::floor((t - firstCallback) / Period())) + 1;
        while (k >= 0 && CallbackTime(k) > t) --k;
        return k;
    }
};

SongClock MakeClock(double latency) {
    SongClockPolicy policy;
    policy.latencySeconds = latency;
    return SongClock(policy);
}

// Feeds the clock the way SdlAudioDevice does: once per frame, the newest raw sample.
struct ClockDriver {
    SongClock& clock;
    const SimulatedMixer& mixer;
    int fed = -1;

    double Frame(double now) {
        const int k = mixer.LatestCallback(now);
        if (k > fed) {
            fed = k;
            clock.AddRawPosition(mixer.RawAt(k), mixer.CallbackTime(k));
        }
        return clock.Update(now);
    }
};

// ---------------------------------------------------------------- tracking

struct TrackingCase {
    std::string name;
    int bufferFrames;
    int sampleRate;
    double jitterMs;
    double rateError;
    double frameHz;
    double frameJitterMs;
    double toleranceMs;
    // From 1 s on: how far a frame's advance may be from what the device played
    // over that frame. Notes scroll by the advance, so this is their smoothness.
    double smoothnessMs;
};

std::ostream& operator<<(std::ostream& os, const TrackingCase& c) { return os << c.name; }

class SongClockTracking : public testing::TestWithParam<TrackingCase> {};

TEST_P(SongClockTracking, StaysWithinToleranceOfHeardPositionAdvancesSmoothlyAndNeverStepsBack) {
    const TrackingCase& c = GetParam();
    SimulatedMixer mixer;
    mixer.bufferSeconds = static_cast<double>(c.bufferFrames) / c.sampleRate;
    mixer.rateError = c.rateError;
    mixer.jitterSeconds = c.jitterMs * kMs;
    const double start = 100.0;
    // The first callback comes somewhere within one period after play.
    mixer.firstCallback = start + 0.37 * mixer.bufferSeconds;

    SongClock clock = MakeClock(mixer.bufferSeconds);
    clock.Start(0.0, start);
    ClockDriver driver{clock, mixer};

    double previous = clock.Position();
    double previousNow = start;
    double worst = 0.0;
    double roughest = 0.0;
    const int frames = static_cast<int>(20.0 * c.frameHz);  // 20 s of play
    for (int n = 1; n <= frames; ++n) {
        const double wobble = c.frameJitterMs * kMs * std::sin(n * 1.7);
        const double now = start + n / c.frameHz + wobble;
        const double position = driver.Frame(now);
        ASSERT_GE(position, previous) << "stepped back at frame " << n;
        worst = std::max(worst, std::abs(position - mixer.Heard(now)));
        if (now - start >= 1.0) {
            const double played = mixer.Heard(now) - mixer.Heard(previousNow);
            roughest = std::max(roughest, std::abs((position - previous) - played));
        }
        previous = position;
        previousNow = now;
    }
    EXPECT_LE(worst, c.toleranceMs * kMs) << "worst error " << worst / kMs << " ms";
    EXPECT_LE(roughest, c.smoothnessMs * kMs) << "roughest frame " << roughest / kMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, SongClockTracking,
    testing::Values(
        TrackingCase{"Steady512At44k60Hz", 512, 44100, 0.0, 0.0, 60.0, 0.0, 0.01, 0.001},
        TrackingCase{"Jitter1ms512At44k60Hz", 512, 44100, 1.0, 0.0, 60.0, 2.0, 1.0, 0.25},
        TrackingCase{"Jitter3ms512At44k60Hz", 512, 44100, 3.0, 0.0, 60.0, 2.0, 2.5, 0.6},
        TrackingCase{"Jitter3ms512At44k30Hz", 512, 44100, 3.0, 0.0, 30.0, 4.0, 2.5, 1.1},
        TrackingCase{"Jitter1ms256At48k144Hz", 256, 48000, 1.0, 0.0, 144.0, 0.5, 1.0, 0.1},
        TrackingCase{"Jitter3ms1024At48kCardClockSlow", 1024, 48000, 3.0, 2e-4, 60.0, 2.0, 2.5, 0.7},
        TrackingCase{"Jitter1ms512At44kCardClockFast", 512, 44100, 1.0, -2e-4, 60.0, 2.0, 1.0, 0.25},
        // SDL's dummy and disk drivers sleep 11 ms per 11.61 ms buffer: 5.5% fast.
        // At real-time rate the clock would trail it by 8 ms, a 3% slow device by 4.5 ms.
        TrackingCase{"DummyDriverPace512At44k60Hz", 512, 44100, 0.3, kDummyPaceRateError, 60.0, 2.0, 3.0, 0.1},
        TrackingCase{"Jitter1msDeviceSlow3Percent512At44k60Hz", 512, 44100, 1.0, 0.03, 60.0, 2.0, 2.0, 0.25}),
    [](const testing::TestParamInfo<TrackingCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- device rate

// A device that hands out one buffer per period, with jitter, and optionally a
// step in the positions it reports or a stall (no callbacks, then it carries on
// from where it stopped, that much behind), both at `eventAt`.
struct RateCase {
    std::string name;
    double rateError;  // as in SimulatedMixer: period = buffer * (1 + rateError)
    double jitterMs;
    double stepMs;
    double stallMs;
    double maxRateDeviation;
    double expectedRate;
    double earlyToleranceRate;  // from 0.2 s to 1 s: the provisional rate, then the first intervals
    double toleranceRate;       // from 1 s on, including across the step or stall
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class SongClockRate : public testing::TestWithParam<RateCase> {};

TEST_P(SongClockRate, MeasuresTheDeviceRateAndIsNotFooledByStepsOrStalls) {
    const RateCase& c = GetParam();
    SimulatedMixer mixer;
    mixer.rateError = c.rateError;
    mixer.jitterSeconds = c.jitterMs * kMs;
    mixer.firstCallback = 0.004;
    const double eventAt = 3.0;
    SongClockPolicy policy;
    policy.latencySeconds = mixer.bufferSeconds;
    policy.maxRateDeviation = c.maxRateDeviation;
    SongClock clock(policy);
    clock.Start(0.0, 0.0);

    int fed = -1;
    double worstEarly = 0.0;
    double worst = 0.0;
    for (int n = 1; n <= 8 * 60; ++n) {
        const double now = n / 60.0;
        // The stall shifts every later callback; the step shifts every later position.
        const double shift = now >= eventAt + c.stallMs * kMs ? c.stallMs * kMs : 0.0;
        for (int k = fed + 1; mixer.CallbackTime(k) + (mixer.CallbackTime(k) >= eventAt ? shift : 0.0) <= now; ++k) {
            const double at = mixer.CallbackTime(k) + (mixer.CallbackTime(k) >= eventAt ? shift : 0.0);
            if (c.stallMs > 0.0 && at >= eventAt && at < eventAt + c.stallMs * kMs) continue;
            fed = k;
        }
        if (fed >= 0) {
            const double at = mixer.CallbackTime(fed) + (mixer.CallbackTime(fed) >= eventAt ? shift : 0.0);
            const double step = at >= eventAt ? c.stepMs * kMs : 0.0;
            clock.AddRawPosition(mixer.RawAt(fed) + step, at);
        }
        clock.Update(now);
        const double off = std::abs(clock.Rate() - c.expectedRate);
        if (now >= 0.2 && now < 1.0) worstEarly = std::max(worstEarly, off);
        if (now >= 1.0) worst = std::max(worst, off);
    }
    EXPECT_LE(worstEarly, c.earlyToleranceRate) << "rate now " << clock.Rate();
    EXPECT_LE(worst, c.toleranceRate) << "rate now " << clock.Rate();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SongClockRate,
    testing::Values(
        // 1 / (1 + kDummyPaceRateError) = 1.0555 song seconds per real second.
        RateCase{"DummyDriverPaceFromTheStart", kDummyPaceRateError, 0.3, 0.0, 0.0, 0.25, 1.0555, 0.005, 0.001},
        RateCase{"SlowDevice3Percent", 0.0309, 1.0, 0.0, 0.0, 0.25, 0.97, 0.01, 0.002},
        RateCase{"JitteryRealTimeCardIsNotSentOffByNoise", 0.0, 3.0, 0.0, 0.0, 0.25, 1.0, 0.01, 0.003},
        RateCase{"StepForwardIsNotARate", 0.0, 0.0, 8.0, 0.0, 0.25, 1.0, 1e-9, 1e-9},
        RateCase{"StepBackIsNotARate", 0.0, 0.0, -20.0, 0.0, 0.25, 1.0, 1e-9, 1e-9},
        RateCase{"StallIsNotARate", kDummyPaceRateError, 0.3, 0.0, 200.0, 0.25, 1.0555, 0.005, 0.001},
        RateCase{"SixteenPercentFastAsTheDummyDriverAt256Frames", 5.0 / (256.0 / 44.1) - 1.0, 0.3, 0.0, 0.0, 0.25, 1.161,
                 0.005, 0.001},
        RateCase{"BeyondAQuarterIsNoDeviceClock", -0.3, 0.0, 0.0, 0.0, 0.25, 1.0, 0.0, 0.0},
        RateCase{"MeasuringOffRunsAtRealTime", kDummyPaceRateError, 0.3, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0}),
    [](const testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(SongClock, MeasuredRateOutlivesPauseSeekAndStop) {
    SimulatedMixer mixer;
    mixer.rateError = kDummyPaceRateError;
    mixer.firstCallback = 0.004;
    SongClock clock = MakeClock(mixer.bufferSeconds);
    clock.Start(0.0, 0.0);
    ClockDriver driver{clock, mixer};
    double t = 0.0;
    for (int n = 1; n <= 3 * 60; ++n) driver.Frame(t = n / 60.0);
    const double learned = clock.Rate();
    ASSERT_NEAR(learned, 1.0555, 0.001);

    clock.Pause(t);
    clock.Start(clock.Position(), t + 1.0);
    EXPECT_EQ(clock.Rate(), learned) << "after pause and resume";
    clock.Seek(10.0, t + 1.1);
    EXPECT_EQ(clock.Rate(), learned) << "after a seek";
    clock.Stop();
    EXPECT_EQ(clock.Rate(), learned) << "after stop";
    // With no raw samples at all, the clock runs from the event at the learned rate.
    clock.Start(0.0, 20.0);
    EXPECT_NEAR(clock.Update(21.0), (1.0 - mixer.bufferSeconds) * learned, 1e-9);
}

// ---------------------------------------------------------------- latency and start

TEST(SongClock, SubtractsLatencyFromRawPosition) {
    const double latency = 0.020;
    SongClock clock = MakeClock(latency);
    clock.Start(0.0, 10.0);
    // An exact source: position t - 10 handed out at time t, read 4 ms later.
    double t = 10.0;
    for (int i = 0; i < 200; ++i) {
        t = 10.0 + i * 0.01;
        clock.AddRawPosition(t - 10.0, t);
        clock.Update(t + 0.004);
    }
    EXPECT_NEAR(clock.Position(), (t + 0.004 - 10.0) - latency, 1e-9);
}

// The player's audio offset changes the latency while the song plays: a larger
// one is waited out (the clock never steps back), a smaller one or a negative
// total is caught up with at once, by the snap past the allowed error or the
// drift recovery within it.
TEST(SongClock, LatencyChangedWhilePlayingHoldsOrCatchesUpNeverStepsBack) {
    SongClock clock = MakeClock(0.010);
    clock.Start(0.0, 10.0);
    double t = 10.0;
    double last = 0.0;
    auto run = [&](double seconds) {
        for (double end = t + seconds; t < end;) {
            t += 0.01;
            clock.AddRawPosition(t - 10.0, t);
            const double position = clock.Update(t + 0.004);
            EXPECT_GE(position, last) << "at " << t;
            last = position;
        }
    };
    run(1.0);
    EXPECT_NEAR(clock.Position(), t + 0.004 - 10.0 - 0.010, 1e-6);
    clock.SetLatency(0.090);  // an offset of 80 ms set: the clock waits for the sound
    run(0.05);
    EXPECT_GT(clock.Position(), t + 0.004 - 10.0 - 0.090) << "still held";
    run(1.5);
    EXPECT_NEAR(clock.Position(), t + 0.004 - 10.0 - 0.090, 1e-4) << "caught up within the drift recovery";
    clock.SetLatency(-0.030);  // a negative total: the clock runs ahead of the mixer
    run(1.0);
    EXPECT_NEAR(clock.Position(), t + 0.004 - 10.0 + 0.030, 1e-6);
}

TEST(SongClock, HoldsAtZeroUntilFirstAudioIsHeardThenFollowsFirstSampleExactly) {
    const double latency = 512.0 / 44100.0;
    SongClock clock = MakeClock(latency);
    clock.Start(0.0, 5.0);
    EXPECT_EQ(clock.Update(5.004), 0.0);
    // First callback 7 ms after play hands out frame 0.
    clock.AddRawPosition(0.0, 5.007);
    EXPECT_EQ(clock.Update(5.010), 0.0) << "nothing audible yet";
    EXPECT_NEAR(clock.Update(5.030), 5.030 - 5.007 - latency, 1e-12);
}

TEST(SongClock, WithoutRawSamplesRunsAtRealTimeAfterLatency) {
    SongClock clock = MakeClock(0.010);
    clock.Start(2.0, 1.0);
    EXPECT_EQ(clock.Update(1.005), 2.0);
    EXPECT_NEAR(clock.Update(1.5), 2.49, 1e-12);
    EXPECT_NEAR(clock.Update(3.0), 3.99, 1e-12);
}

TEST(SongClock, NeverGoesBelowZero) {
    SongClock clock = MakeClock(0.050);
    clock.Start(-1.0, 0.0);
    EXPECT_EQ(clock.Position(), 0.0);
    clock.AddRawPosition(0.0, 0.001);
    EXPECT_EQ(clock.Update(0.01), 0.0);
    clock.Seek(-3.0, 0.02);
    EXPECT_EQ(clock.Position(), 0.0);
}

TEST(SongClock, ClampsAtEnd) {
    SongClock clock = MakeClock(0.0);
    clock.SetEnd(1.0);
    clock.Start(0.9, 0.0);
    clock.AddRawPosition(0.9, 0.0);
    EXPECT_NEAR(clock.Update(0.05), 0.95, 1e-12);
    EXPECT_EQ(clock.Update(0.2), 1.0);
    EXPECT_EQ(clock.Update(5.0), 1.0);
}

// ---------------------------------------------------------------- events

struct SeekCase {
    std::string name;
    double to;
    bool running;
    double expected;
};

void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class SongClockSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(SongClockSeek, JumpsExactly) {
    const SeekCase& c = GetParam();
    SongClock clock = MakeClock(0.0116);
    clock.SetEnd(60.0);
    clock.Start(0.0, 0.0);
    for (double t = 0.0; t < 3.0; t += 1.0 / 60.0) {
        clock.AddRawPosition(t, t);
        clock.Update(t);
    }
    if (!c.running) clock.Pause(3.0);
    clock.Seek(c.to, 3.001);
    EXPECT_EQ(clock.Position(), c.expected);
    EXPECT_EQ(clock.IsRunning(), c.running);
    EXPECT_EQ(clock.Update(3.002), c.expected) << "audio from the new position is not heard yet";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SongClockSeek,
    testing::Values(SeekCase{"Forward", 30.25, true, 30.25}, SeekCase{"Backward", 0.5, true, 0.5},
                    SeekCase{"ToZero", 0.0, true, 0.0}, SeekCase{"PastEndClamps", 75.0, true, 60.0},
                    SeekCase{"NegativeClamps", -2.0, true, 0.0},
                    SeekCase{"NotANumberIsZero", std::numeric_limits<double>::quiet_NaN(), true, 0.0},
                    SeekCase{"WhilePausedBackward", 1.25, false, 1.25},
                    SeekCase{"WhilePausedForward", 42.0, false, 42.0}),
    [](const testing::TestParamInfo<SeekCase>& info) { return info.param.name; });

TEST(SongClock, AfterSeekFollowsNewAudioAndIgnoresSamplesFromBefore) {
    const double latency = 0.0116;
    SongClock clock = MakeClock(latency);
    clock.Start(0.0, 0.0);
    clock.AddRawPosition(0.0, 0.0);
    clock.Update(1.0);
    clock.Seek(20.0, 1.0);
    // A callback that ran just before the seek still reports the old position.
    clock.AddRawPosition(1.0, 0.999);
    EXPECT_EQ(clock.Update(1.01), 20.0);
    clock.AddRawPosition(20.0, 1.004);
    EXPECT_EQ(clock.Update(1.012), 20.0);
    EXPECT_NEAR(clock.Update(1.05), 20.0 + (1.05 - 1.004) - latency, 1e-12);
}

TEST(SongClock, PauseFreezesAndResumeContinuesWithoutJump) {
    const double latency = 0.0116;
    SimulatedMixer mixer;
    mixer.firstCallback = 0.004;
    SongClock clock = MakeClock(latency);
    clock.Start(0.0, 0.0);
    ClockDriver driver{clock, mixer};
    double t = 0.0;
    for (; t < 2.0; t += 1.0 / 60.0) driver.Frame(t);
    clock.Pause(t);
    const double paused = clock.Position();
    EXPECT_FALSE(clock.IsRunning());
    for (double later = t; later < t + 1.0; later += 1.0 / 60.0) {
        clock.AddRawPosition(paused + 5.0, later);  // ignored while paused
        EXPECT_EQ(clock.Update(later), paused);
    }
    // Resume: the mixer carries on from the frame after the last one it handed
    // out, which is one latency ahead of what was heard at the pause.
    const double resume = t + 1.0;
    clock.Start(paused, resume);
    EXPECT_EQ(clock.Position(), paused);
    const double nextFrame = paused + latency;
    const double callback = resume + 0.006;
    clock.AddRawPosition(nextFrame, callback);
    double previous = paused;
    double now = resume;
    for (int i = 0; i < 30; ++i) {
        now = resume + 0.001 + i / 60.0;
        clock.AddRawPosition(nextFrame + (now - callback), now);
        const double position = clock.Update(now);
        ASSERT_GE(position, previous);
        previous = position;
    }
    // In step with the resumed audio, which is heard one latency after it is handed out.
    EXPECT_NEAR(previous, nextFrame + (now - callback) - latency, 1e-9);
}

TEST(SongClock, StopReturnsToZeroAndStopsRunning) {
    SongClock clock = MakeClock(0.0);
    clock.Start(3.0, 0.0);
    clock.AddRawPosition(3.0, 0.0);
    clock.Update(0.5);
    clock.Stop();
    EXPECT_EQ(clock.Position(), 0.0);
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.Update(1.0), 0.0);
}

// ---------------------------------------------------------------- drift policy

// Brings a clock with no latency into steady tracking of an exact source: raw
// position (t - start) at time t = start + n * frameDt, fed for frames 0..frames.
SongClock SteadyClock(double start, double frameDt, int frames) {
    SongClock clock = MakeClock(0.0);
    clock.Start(0.0, start);
    for (int n = 0; n <= frames; ++n) {
        const double t = start + n * frameDt;
        clock.AddRawPosition(t - start, t);
        clock.Update(t);
    }
    return clock;
}

struct DriftCase {
    std::string name;
    int framesPerHalfLife;
    double errorMs;  // positive: the source is ahead of the clock
};

void PrintTo(const DriftCase& c, std::ostream* os) { *os << c.name; }

class SongClockDrift : public testing::TestWithParam<DriftCase> {};

TEST_P(SongClockDrift, ErrorHalvesEveryHalfLifeWhateverTheFrameRate) {
    const DriftCase& c = GetParam();
    const double halfLife = SongClockPolicy{}.driftHalfLifeSeconds;
    const double dt = halfLife / c.framesPerHalfLife;
    const double start = 50.0;
    int n = 10 * c.framesPerHalfLife;
    SongClock clock = SteadyClock(start, dt, n);
    // From now on the source reads `error` ahead of where it was.
    const double error = c.errorMs * kMs;
    double t = start + n * dt;
    auto errorNow = [&] { return (t - start + error) - clock.Position(); };
    for (int halfLives = 1; halfLives <= 3; ++halfLives) {
        for (int i = 0; i < c.framesPerHalfLife; ++i) {
            t = start + (++n) * dt;
            clock.AddRawPosition(t - start + error, t);
            clock.Update(t);
        }
        EXPECT_NEAR(errorNow(), error / std::exp2(halfLives), 1e-9) << "after " << halfLives << " half-lives";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SongClockDrift,
    testing::Values(DriftCase{"Behind8msAt30Hz", 3, 8.0}, DriftCase{"Behind8msAt60Hz", 6, 8.0},
                    DriftCase{"Behind8msAt240Hz", 24, 8.0}, DriftCase{"Ahead8msAt60Hz", 6, -8.0},
                    DriftCase{"Behind45msAt60Hz", 6, 45.0}, DriftCase{"Ahead45msAt120Hz", 12, -45.0}),
    [](const testing::TestParamInfo<DriftCase>& info) { return info.param.name; });

struct JumpCase {
    std::string name;
    double jumpMs;
    bool snaps;
};

void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class SongClockJump : public testing::TestWithParam<JumpCase> {};

TEST_P(SongClockJump, SnapsForwardOnlyPastAllowedError) {
    const JumpCase& c = GetParam();
    const double dt = 1.0 / 60.0;
    SongClock clock = SteadyClock(0.0, dt, 120);
    const double t = 121 * dt;
    const double target = t + c.jumpMs * kMs;
    clock.AddRawPosition(target, t);
    clock.Update(t);
    if (c.snaps) {
        EXPECT_EQ(clock.Position(), target);
    } else {
        EXPECT_GT(clock.Position(), t);
        EXPECT_LT(clock.Position(), target);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SongClockJump,
                         testing::Values(JumpCase{"JustUnderAllowedErrorRecoversGradually", 49.0, false},
                                         JumpCase{"JustOverAllowedErrorSnaps", 51.0, true},
                                         JumpCase{"DeviceSkipSnaps", 400.0, true}),
                         [](const testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

TEST(SongClock, FarAheadOfSourceHoldsStillUntilItCatchesUpAndNeverStepsBack) {
    const double dt = 1.0 / 60.0;
    SongClock clock = SteadyClock(0.0, dt, 120);
    // The audio thread stalled: its reports are now 210 ms behind the clock.
    const double stall = 0.210;
    const double held = clock.Position();
    double t = 0.0;
    double position = held;
    int heldFrames = 0;
    for (int i = 1; i <= 60; ++i) {
        t = (120 + i) * dt;
        clock.AddRawPosition(t - stall, t);
        const double next = clock.Update(t);
        ASSERT_GE(next, position);
        if (next == held) ++heldFrames;
        position = next;
    }
    // Holds until the source is back within the allowed 50 ms: 160 ms, 10 frames.
    EXPECT_EQ(heldFrames, 10);
    EXPECT_NEAR(position, t - stall, 0.002) << "then follows the source again";
}

TEST(SongClock, CounterSteppingBackDoesNotMoveTheClockBack) {
    SongClock clock = MakeClock(0.0);
    clock.Start(0.0, 1.0);
    clock.AddRawPosition(0.0, 1.0);
    const double at = clock.Update(1.5);
    EXPECT_EQ(clock.Update(1.2), at);
    EXPECT_NEAR(clock.Update(1.6), 0.6, 1e-12);
}

}  // namespace
}  // namespace mivo
