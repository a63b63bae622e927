#include "playback/start_delay_countdown.h"

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// The sum of frame times carries rounding: 60 steps of 1/60 s may add up to a hair
// under 1 s. Same slack as the routine runner's waits, so both end in the same frame.
double Slack(double duration) { return 1e-9 + duration * 1.2e-7; }

}  // namespace

void StartDelayCountdown::Start(double duration, double now) {
    m_duration = (std::isnan(duration) || duration < 0.0) ? 0.0 : duration;
    m_running = true;
    m_paused = false;
    m_elapsedBeforeRun = 0.0;
    m_runStart = now;
}

void StartDelayCountdown::Pause(double now) {
    if (!m_running || m_paused) return;
    m_elapsedBeforeRun = Elapsed(now);
    m_paused = true;
}

void StartDelayCountdown::Resume(double now) {
    if (!m_running || !m_paused) return;
    m_paused = false;
    m_runStart = now;
}

void StartDelayCountdown::Stop() {
    m_running = false;
    m_paused = false;
    m_elapsedBeforeRun = 0.0;
    m_duration = 0.0;
}

double StartDelayCountdown::Elapsed(double now) const {
    if (!m_running) return 0.0;
    if (m_paused) return m_elapsedBeforeRun;
    // A `now` earlier than the run's start (a clock glitch) counts as no time.
    return m_elapsedBeforeRun + std::max(0.0, now - m_runStart);
}

double StartDelayCountdown::Remaining(double now) const {
    if (!m_running) return 0.0;
    const double left = m_duration - Elapsed(now);
    return left <= Slack(m_duration) ? 0.0 : left;
}

}  // namespace mivo
