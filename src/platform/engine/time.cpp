#include "platform/engine/time.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace mivo {

void Time::BeginFrame(double realDeltaSeconds) {
    // Clocks can step backwards on some machines (VMs, suspended laptops); a negative
    // or non-finite frame is counted as an empty one.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
    m_rawRealDelta = realDeltaSeconds;
    m_realTime += realDeltaSeconds;
    m_unscaledDelta = std::min(realDeltaSeconds, kMaximumDeltaTime);
    m_delta = m_unscaledDelta * m_timeScale;
    m_gameTime += m_delta;
    m_smoothDelta = m_frameCount == 0 ? m_delta
                                      : m_smoothDelta + (m_delta - m_smoothDelta) * kSmoothingWeight;
    ++m_frameCount;
}

void Time::SetPresentLead(double seconds) { m_presentLead = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

void Time::SetTimeScale(float scale) {
    assert(scale >= 0 && std::isfinite(scale) && "Time scale must be a finite number >= 0");
    m_timeScale = (std::isfinite(scale) && scale >= 0) ? scale : 1.0f;
}

}  // namespace mivo
