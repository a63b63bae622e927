/*
 * Turns the platform's pointers into one left and one right touch. ActiveTouches lists the frame's
 * touches, AssignTouches puts their finger ids into the two slots, and Resolve turns a stored id
 * back into current data. Because the slots keep ids and not touches, they last across frames
 * while position and phase are read fresh. Update and both getters call AssignTouches, and the
 * stored frame number lets only the first call in a frame do the work.
 */
#include "cats/input_manager.h"

#include <algorithm>

#include "platform/engine/component_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/log/platform_log.h"

namespace mivo {
InputManager* InputManager::Instance() { return LiveService<InputManager>(); }

void InputManager::Awake() {
    if (!ProvideSelf(*this, m_provided)) {
        PlatformLog::Info("InputManager: a second copy on '" + GetGameObject().Name() +
                          "' destroys its object; the first one assigns the touches");
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    GetGameObject().GetWorld().KeepAcrossLoads(GetGameObject());
}

void InputManager::OnDestroy() {
    m_provided.Reset();
}

void InputManager::Update() { AssignTouches(); }

std::vector<InputManager::Touch> InputManager::ActiveTouches() const {
    const Input& input = GetEngine().GetInput();
    std::vector<Touch> touches;
    for (const Pointer& p : input.Pointers()) {
        if (input.PointerClaimed(p.id)) continue;  // the UI's, from its down to its up
        TouchPhase phase = TouchPhase::Stationary;
        // Tested before movement, so a pointer that goes down and moves in the same frame still
        // counts as Began and can claim a slot in AssignTouches.
        if (p.pressedThisFrame) {
            phase = TouchPhase::Began;
        } else if (p.deltaThisFrame.x != 0 || p.deltaThisFrame.y != 0) {
            phase = TouchPhase::Moved;
        }
        touches.push_back({p.id, p.position, p.deltaThisFrame, phase});
    }
    // A touch that ended this frame is still reported, once, so its owner sees the end.
    for (const PointerEvent& e : input.PointerEvents()) {
        if (e.phase != PointerPhase::Up || input.PointerClaimed(e.id)) continue;
        // Keeps one entry per finger id: an id already listed above, or by an earlier up event, is
        // not added again.
        const bool listed =
            std::any_of(touches.begin(), touches.end(), [&e](const Touch& t) { return t.fingerId == e.id; });
        if (!listed) touches.push_back({e.id, e.position, {}, TouchPhase::Ended});
    }
    return touches;
}

bool InputManager::InsideLeftArea(Vec2 position) const { return firstTouchArea_left.Contains(position); }

// Gives nothing both for an empty slot and for an id that is no longer active. The slot is not
// cleared in the second case, so callers must judge by this result and not by whether the slot
// holds a value.
std::optional<InputManager::Touch> InputManager::Resolve(const std::optional<int>& slot) const {
    if (!slot) return std::nullopt;
    for (const Touch& t : ActiveTouches()) {
        if (t.fingerId == *slot) return t;
    }
    return std::nullopt;
}

std::optional<InputManager::Touch> InputManager::LeftCatTouch() {
    AssignTouches();
    return Resolve(m_leftCatTouch);
}

std::optional<InputManager::Touch> InputManager::RightCatTouch() {
    AssignTouches();
    return Resolve(m_rightCatTouch);
}

void InputManager::AssignTouches() {
    // Tested before the frame is recorded, so switching newMovement on during a frame still allows
    // an assignment in that frame.
    if (!newMovement) return;
    const long long frame = GetEngine().GetTime().FrameCount();
    if (frame == m_assignedFrame) return;
    m_assignedFrame = frame;

    if (!m_areaTaken) {
        m_areaTaken = true;
        if (firstTouchArea_left.width <= 0 || firstTouchArea_left.height <= 0) {
            const ScreenSize screen = GetEngine().GetInput().Screen();
            // A 1080 by 1920 screen gives an area 540 wide and 1920 high, starting at 0, 0.
            firstTouchArea_left = {0, 0, static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height)};
        }
    }

    const std::vector<Touch> touches = ActiveTouches();
    if (touches.empty()) return;

    std::optional<Touch> left = Resolve(m_leftCatTouch);
    std::optional<Touch> right = Resolve(m_rightCatTouch);
    // A reused finger id can cause this. If id 0 was last in the left slot and goes down again in
    // the right half, the right slot takes 0 while the left still holds it; the next frame drops
    // the left one if the finger is still on the right.
    if (left && right && left->fingerId == right->fingerId) {
        if (InsideLeftArea(right->position)) {
            m_rightCatTouch.reset();
            right.reset();
            PlatformLog::Info("Cancel Right touch");
        } else {
            m_leftCatTouch.reset();
            left.reset();
            PlatformLog::Info("Cancel Left touch");
        }
    }

    for (const Touch& t : touches) {
        const bool inLeft = InsideLeftArea(t.position);
        // A new touch replaces even a valid one, so the latest finger down on a side steers that
        // cat. The local copies change with the slots so that later touches in this loop see the
        // new owner.
        if (t.phase == TouchPhase::Began) {
            if (inLeft) {
                m_leftCatTouch = t.fingerId;
                left = t;
            } else {
                m_rightCatTouch = t.fingerId;
                right = t;
            }
            continue;
        }
        // The last test keeps a finger that slid over from the right half with the right cat,
        // instead of giving it to both.
        if (!left && inLeft && !(right && right->fingerId == t.fingerId)) {
            m_leftCatTouch = t.fingerId;
            left = t;
        }
        if (!right && !inLeft && !(left && left->fingerId == t.fingerId)) {
            m_rightCatTouch = t.fingerId;
            right = t;
        }
    }
}

}  // namespace mivo
