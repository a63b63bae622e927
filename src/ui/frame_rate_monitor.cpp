/*
 * Counts frames and sums their real time, then writes the average and starts a new window.
 */
#include "ui/frame_rate_monitor.h"

#include <cmath>

namespace mivo {

FrameRateMonitor::FrameRateMonitor(std::string id) : UiText(std::move(id), Format(0, 0), 40) {
    alignment = UiTextAlign::Left;
    color = Color::FromHex(0x9CFF9C);
    shadowColor = Color::FromHex(0x000000, 0.6f);
}

std::string FrameRateMonitor::Format(int frames, float seconds) {
    // Negated so that NaN is refused along with zero and negatives.
    if (!(seconds > 0)) return "-- fps";
    return std::to_string(static_cast<long>(std::lround(frames / seconds))) + " fps";
}

void FrameRateMonitor::OnUpdate(float realDeltaSeconds) {
    ++m_frames;
    m_seconds += realDeltaSeconds;
    // For example, 30 frames in 0.5 s read "60 fps".
    if (m_seconds < kWindowSeconds) return;
    text = Format(m_frames, m_seconds);
    m_frames = 0;
    m_seconds = 0;
}

}  // namespace mivo
