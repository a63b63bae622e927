/*
 * Keeps the latest frame spans in a ring and recomputes their median whenever a frame is added.
 */
#include "platform/engine/present_lead.h"

#include <algorithm>
#include <cmath>

namespace mivo {

void PresentLead::AddFrame(double frameStart, double presented) {
    double span = presented - frameStart;
    if (!std::isfinite(span) || span < 0.0) span = 0.0;
    m_spans[m_next] = std::min(span, kMaxLeadSeconds);
    m_next = (m_next + 1) % kWindowFrames;
    m_count = std::min(m_count + 1, kWindowFrames);

    // nth_element reorders its range; working on a copy, the ring keeps its order.
    std::array<double, kWindowFrames> sorted = m_spans;
    const auto first = sorted.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(m_count);
    const auto middle = first + static_cast<std::ptrdiff_t>(m_count / 2);
    std::nth_element(first, middle, last);
    if (m_count % 2 == 1) {
        m_lead = *middle;
    } else {
        // With spans of 10, 12, 16 and 30 ms, middle is index 2: upper is 16, lower is 12 and the
        // lead 14 ms.
        const double upper = *middle;
        const double lower = *std::max_element(first, middle);
        m_lead = 0.5 * (lower + upper);
    }
}

}  // namespace mivo
