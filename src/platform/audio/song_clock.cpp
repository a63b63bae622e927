#include "platform/audio/song_clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace mivo {
namespace {

// Median of the first `count` values (1..N); an insertion sort, as N is 8.
template <std::size_t N>
double MedianOfFirst(std::array<double, N> values, int count) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 1, static_cast<int>(N)));
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i; j > 0 && values[j] < values[j - 1]; --j) std::swap(values[j], values[j - 1]);
    }
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Two-sided 99% Student-t critical values for 1..8 degrees of freedom; from 9
// on, 3.0 (the true values fall from 3.25 to 2.58). With 3 samples the fit's
// own error estimate is so rough that a deviation must be 64 of them to count.
double Critical99(int degreesOfFreedom) {
    static constexpr double kTable[] = {63.66, 9.925, 5.841, 4.604, 4.032, 3.707, 3.499, 3.355};
    if (degreesOfFreedom < 1) return std::numeric_limits<double>::infinity();
    if (degreesOfFreedom <= 8) return kTable[degreesOfFreedom - 1];
    return 3.0;
}

}  // namespace

SongClock::SongClock(const SongClockPolicy& policy) : m_policy(policy) {
    assert(std::isfinite(policy.latencySeconds) && "SongClock latency must be finite");
    assert(policy.allowedErrorSeconds > 0.0 && "SongClock allowed error must be > 0");
    assert(policy.driftHalfLifeSeconds >= 0.0 && "SongClock drift half-life must be >= 0");
    assert(policy.rateIntervalSeconds > 0.0 && "SongClock rate interval must be > 0");
    assert(policy.maxRateDeviation >= 0.0 && policy.maxRateDeviation < 1.0 &&
           "SongClock max rate deviation must be in [0, 1)");
    if (!std::isfinite(m_policy.latencySeconds)) m_policy.latencySeconds = 0.0;
    if (!(m_policy.allowedErrorSeconds > 0.0)) m_policy.allowedErrorSeconds = SongClockPolicy{}.allowedErrorSeconds;
    if (!(m_policy.driftHalfLifeSeconds >= 0.0)) m_policy.driftHalfLifeSeconds = 0.0;
    if (!(m_policy.rateIntervalSeconds > 0.0)) m_policy.rateIntervalSeconds = SongClockPolicy{}.rateIntervalSeconds;
    if (!(m_policy.maxRateDeviation >= 0.0 && m_policy.maxRateDeviation < 1.0)) m_policy.maxRateDeviation = 0.0;
}

void SongClock::SetLatency(double seconds) {
    assert(std::isfinite(seconds) && "SongClock latency must be finite");
    m_policy.latencySeconds = std::isfinite(seconds) ? seconds : 0.0;
}

void SongClock::SetEnd(double seconds) {
    m_end = std::isnan(seconds) ? std::numeric_limits<double>::infinity() : std::max(0.0, seconds);
    m_position = Clamp(m_position);
    m_eventPosition = Clamp(m_eventPosition);
}

double SongClock::Clamp(double position) const {
    if (std::isnan(position)) return 0.0;
    return std::clamp(position, 0.0, m_end);
}

void SongClock::Start(double position, double now) {
    m_running = true;
    Seek(position, now);
}

void SongClock::Pause(double now) {
    if (!m_running) return;
    Update(now);
    m_running = false;
}

void SongClock::Seek(double position, double now) {
    m_position = Clamp(position);
    m_eventPosition = m_position;
    m_eventTime = now;
    m_lastNow = now;
    m_rawPosition = m_position;
    m_rawTime = now;
    m_haveRawSinceEvent = false;
    m_following = true;
    m_fit = LineFit{};  // an interval must not span the jump
}

void SongClock::Stop() {
    m_running = false;
    m_position = 0.0;
    m_eventPosition = 0.0;
    m_rawPosition = 0.0;
    m_haveRawSinceEvent = false;
    m_following = true;
    m_fit = LineFit{};
}

void SongClock::AddRawPosition(double position, double sampledAt) {
    if (!m_running || sampledAt < m_eventTime || std::isnan(position)) return;
    m_rawPosition = position;
    m_rawTime = sampledAt;
    m_haveRawSinceEvent = true;
    MeasureRate(position, sampledAt);
}

void SongClock::MeasureRate(double position, double sampledAt) {
    if (m_policy.maxRateDeviation == 0.0) return;  // measuring off: the rate stays 1
    LineFit& f = m_fit;
    if (f.n == 0) {
        f.t0 = sampledAt;
        f.p0 = position;
    }
    const double t = sampledAt - f.t0;
    const double p = position - f.p0;
    f.n += 1;
    f.st += t;
    f.sp += p;
    f.stt += t * t;
    f.stp += t * p;
    f.spp += p * p;
    f.span = std::max(f.span, t);
    if (f.n < 3) return;

    const double n = f.n;
    const double sTT = f.stt - f.st * f.st / n;
    if (!(sTT > 0.0)) return;  // all samples at one time: no slope yet
    const double sTP = f.stp - f.st * f.sp / n;
    const double slope = sTP / sTT;
    const bool plausible = std::abs(slope - 1.0) <= m_policy.maxRateDeviation;

    if (f.span < m_policy.rateIntervalSeconds) {
        if (m_rateCount > 0 || f.span < kProvisionalSpanSeconds) return;
        // Provisional: only a deviation the samples' own scatter cannot explain
        // (99% confidence); otherwise real time, the rate of any real card.
        const double sPP = f.spp - f.sp * f.sp / n;
        const double residual = std::max(0.0, sPP - slope * sTP) / (n - 2.0);
        const double standardError = std::sqrt(residual / sTT);
        const bool significant = std::abs(slope - 1.0) > Critical99(f.n - 2) * standardError;
        m_rate = plausible && significant ? slope : 1.0;
        return;
    }

    // The interval is complete; this sample also opens the next one.
    m_fit = LineFit{};
    m_fit.n = 1;
    m_fit.t0 = sampledAt;
    m_fit.p0 = position;
    if (!plausible) return;
    m_intervalRates[static_cast<std::size_t>(m_rateNext)] = slope;
    m_rateNext = (m_rateNext + 1) % kRateIntervals;
    m_rateCount = std::min(m_rateCount + 1, kRateIntervals);
    // Median: a single odd interval (a late callback, a step) does not move it.
    m_rate = MedianOfFirst(m_intervalRates, m_rateCount);
}

double SongClock::Target(double now) const {
    const double heard = m_rawPosition + (now - m_policy.latencySeconds - m_rawTime) * m_rate;
    return Clamp(std::max(heard, m_eventPosition));
}

double SongClock::Update(double now) {
    // A counter that steps back (seen in VMs) must not move the clock back.
    const double dt = std::max(0.0, now - m_lastNow);
    m_lastNow = std::max(m_lastNow, now);
    if (!m_running) return m_position;

    const double target = Target(m_lastNow);
    double next;
    if (m_following) {
        next = target;
        if (m_haveRawSinceEvent && target > m_eventPosition) m_following = false;
    } else {
        // Clamped like the target, so that reaching the end is not mistaken for running ahead.
        const double free = Clamp(m_position + dt * m_rate);
        const double error = target - free;
        if (error > m_policy.allowedErrorSeconds) {
            next = target;  // far behind: snap forward
        } else if (error < -m_policy.allowedErrorSeconds) {
            next = m_position;  // far ahead: wait for the audio rather than step back
        } else {
            // Exponential recovery: the error left after dt is error * 2^(-dt / half-life),
            // so the recovery rate does not depend on how dt is split into frames.
            const double keep = m_policy.driftHalfLifeSeconds > 0.0
                                    ? std::exp2(-dt / m_policy.driftHalfLifeSeconds)
                                    : 0.0;
            next = free + error * (1.0 - keep);
        }
    }
    m_position = Clamp(std::max(next, m_position));
    return m_position;
}

}  // namespace mivo
