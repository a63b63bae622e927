#include "platform/audio/song_clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace mivo {

SongClock::SongClock(const SongClockPolicy& policy) : m_policy(policy) {
    assert(policy.latencySeconds >= 0.0 && "SongClock latency must be >= 0");
    assert(policy.allowedErrorSeconds > 0.0 && "SongClock allowed error must be > 0");
    assert(policy.driftHalfLifeSeconds >= 0.0 && "SongClock drift half-life must be >= 0");
    if (!(m_policy.latencySeconds >= 0.0)) m_policy.latencySeconds = 0.0;
    if (!(m_policy.allowedErrorSeconds > 0.0)) m_policy.allowedErrorSeconds = SongClockPolicy{}.allowedErrorSeconds;
    if (!(m_policy.driftHalfLifeSeconds >= 0.0)) m_policy.driftHalfLifeSeconds = 0.0;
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
}

void SongClock::Stop() {
    m_running = false;
    m_position = 0.0;
    m_eventPosition = 0.0;
    m_rawPosition = 0.0;
    m_haveRawSinceEvent = false;
    m_following = true;
}

void SongClock::AddRawPosition(double position, double sampledAt) {
    if (!m_running || sampledAt < m_eventTime || std::isnan(position)) return;
    m_rawPosition = position;
    m_rawTime = sampledAt;
    m_haveRawSinceEvent = true;
}

double SongClock::Target(double now) const {
    const double heard = m_rawPosition + (now - m_rawTime) - m_policy.latencySeconds;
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
        const double free = Clamp(m_position + dt);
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
