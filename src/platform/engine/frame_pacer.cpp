/*
 * Turns the measured length of each present call into the time to sleep before the next frame. A
 * ring of recent durations decides whether presenting itself waits; if it does not, or the rate is
 * forced, a running deadline sets the sleep.
 */
#include "platform/engine/frame_pacer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace mivo {

FramePacer::FramePacer(double intervalSeconds, bool forced) : m_interval(intervalSeconds), m_forced(forced) {
    assert(std::isfinite(intervalSeconds) && intervalSeconds > 0.0 && "FramePacer needs a positive interval");
    if (!(std::isfinite(m_interval) && m_interval > 0.0)) m_interval = 1.0 / 60.0;
}

void FramePacer::SetInterval(double intervalSeconds, bool forced) {
    assert(std::isfinite(intervalSeconds) && intervalSeconds > 0.0 && "FramePacer needs a positive interval");
    if (!(std::isfinite(intervalSeconds) && intervalSeconds > 0.0)) return;
    m_interval = intervalSeconds;
    m_forced = forced;
}

double FramePacer::AfterPresent(double presentBegan, double presentEnded) {
    const double took = std::isfinite(presentEnded - presentBegan) ? std::max(0.0, presentEnded - presentBegan) : 0.0;
    m_presentTimes[m_next] = took;
    m_next = (m_next + 1) % kPresentHistory;
    m_count = std::min(m_count + 1, kPresentHistory);
    std::array<double, kPresentHistory> sorted = m_presentTimes;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(m_count / 2);
    // Until the ring is full, only its first m_count entries hold samples, so only those are
    // ranked. With 8 samples the fifth smallest is taken.
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(m_count));
    // At an interval of 16 ms the median must reach 4 ms to count as blocking.
    m_presentBlocks = *middle >= kBlockingShare * m_interval;

    if (m_presentBlocks && !m_forced) {
        m_scheduled = false;  // the display paces the loop
        return 0.0;
    }
    if (!m_scheduled) {
        m_scheduled = true;
        m_deadline = presentEnded;
    }
    m_deadline += m_interval;
    // With a 10 ms interval and a deadline of 110 ms, ending at 115 returns 0 and keeps the
    // schedule; ending at 121 restarts it from 121.
    if (presentEnded > m_deadline + m_interval) {
        m_deadline = presentEnded;  // far behind: start a new schedule, no burst
        return 0.0;
    }
    return std::max(0.0, m_deadline - presentEnded);
}

}  // namespace mivo
