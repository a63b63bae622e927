#include "cats/swipe_control.h"

#include <cmath>
#include <cstdio>

#include "core/game_system.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace mivo {
namespace {

std::string VectorText(Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

}  // namespace

bool SwipeControl::InArea(Vec2 position) const {
    if (area.width <= 0 || area.height <= 0) return true;
    return area.Contains(position);
}

void SwipeControl::Play(const std::string& sound) {
    // An unset clip is a quiet scene, not a fault: the service would warn about it.
    if (!sound.empty()) SoundManager::PlaySound(sound);
}

void SwipeControl::Update() {
    const Input& input = GetEngine().GetInput();
    for (const PointerEvent& e : input.PointerEvents()) {
        switch (e.phase) {
            case PointerPhase::Down:
                // A pointer that went down on the UI is the UI's for its whole life.
                if (InArea(e.position) && !input.PointerClaimed(e.id)) OnPointerDown(e.id, e.position);
                break;
            case PointerPhase::Moved: OnPointerMove(e.id, e.position); break;
            case PointerPhase::Up: OnPointerUp(e.id, e.position); break;
        }
    }
    // The held pointer ended while this object was inactive: let it go quietly.
    if (m_pointerId != noPointerId && !input.FindPointer(m_pointerId)) m_pointerId = noPointerId;
}

void SwipeControl::OnDisable() { m_pointerId = noPointerId; }

void SwipeControl::OnPointerDown(int pointerId, Vec2 position) {
    if (!isEnabled || m_pointerId != noPointerId) return;
    m_pointerId = pointerId;
    // From the press, not from 0: a release without a move has a step of 0, a click.
    m_poiterPosition = position;
    m_lastPosition = position;
    m_startPosition = position;
    onStart.Raise();
}

void SwipeControl::OnPointerMove(int pointerId, Vec2 position) {
    if (pointerId != m_pointerId || m_pointerId == noPointerId) return;
    m_lastPosition = m_poiterPosition;
    m_poiterPosition = position;
    onMove.Raise(position.x - m_startPosition.x);
}

void SwipeControl::OnPointerUp(int pointerId, Vec2 position) {
    if (pointerId != m_pointerId || m_pointerId == noPointerId) return;
    m_pointerId = noPointerId;
    const Vec2 step = m_poiterPosition - m_lastPosition;
    if (step.x >= maxSpeed) {
        GameSystem::Log("onSwipeRight: delta=" + VectorText(step), LogLevel::Debug);
        onSwipeRight.Raise();
        Play(swipeSound);
    } else if (step.x < -maxSpeed) {
        GameSystem::Log("onSwipeLeft: delta=" + VectorText(step), LogLevel::Debug);
        onSwipeLeft.Raise();
        Play(swipeSound);
    } else if (std::abs(position.x - m_startPosition.x) < minDeltaX) {
        onClick.Raise(m_startPosition);
        Play(clickSound);
    } else {
        onStop.Raise();
    }
}

}  // namespace mivo
