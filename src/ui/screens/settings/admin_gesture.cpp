/*
 * Recognises a gesture of repeated sound switches at set sensitivity levels. Moving the slider
 * restarts the tap count, and the call that completes the last level is the only one to return
 * true.
 */
#include "ui/screens/settings/admin_gesture.h"

#include <cmath>

namespace mivo {

AdminGesture::AdminGesture(Config config, float sensitivity) : m_config(config), m_currentSensitivity(sensitivity) {
    for (int level : m_config.levels) m_adminCondition[level] = 0;
}

void AdminGesture::OnSensitivityChanged(float value) {
    m_tapCount = 0;
    m_currentSensitivity = value;
}

bool AdminGesture::OnSoundSwitchedOn() {
    if (Complete()) return false;
    ++m_tapCount;
    const int level = static_cast<int>(std::floor(m_currentSensitivity));
    const auto entry = m_adminCondition.find(level);
    // With a minimum of 5, three taps, a slider move and one tap leave 1, not 4; a level that
    // reached the minimum keeps it.
    if (entry != m_adminCondition.end() && entry->second < m_config.minimum) entry->second = m_tapCount;
    return Complete();
}

bool AdminGesture::Complete() const {
    for (const auto& [level, taps] : m_adminCondition) {
        if (taps < m_config.minimum) return false;
    }
    return true;
}

}  // namespace mivo
