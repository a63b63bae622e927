#include "platform/ui/key_repeat.h"

#include <cmath>

namespace mivo {

int KeyRepeat::Update(bool pressed, bool held, float dt) {
    if (pressed) {
        m_down = true;
        m_heldFor = 0;
        m_repeats = 0;
        return 1;
    }
    if (!held || !m_down) {
        m_down = false;
        return 0;
    }
    if (dt > 0 && std::isfinite(dt)) m_heldFor += dt;
    if (m_heldFor < kDelay) return 0;
    // Repeats due by now: one at kDelay, then one every kInterval.
    const int due = 1 + static_cast<int>(std::floor((m_heldFor - kDelay) / kInterval + 1e-4f));
    const int now = due - m_repeats;
    m_repeats = due;
    return now;
}

}  // namespace mivo
