#pragma once
// The alternative steering path's touch assignment: every frame it hands the raw
// touches of the platform to the two cats by screen half, for CatMovement_Improvement.
// It runs only where the scene sets newMovement; the touch areas (CatSwipeControl)
// with CatMovement are the game's normal path.
//
// Each frame, when any touch is active:
//   1. a double assignment (both slots valid with the same touch) is undone: the
//      right slot is dropped ("Cancel Right touch") when the touch lies inside the
//      left area, else the left slot ("Cancel Left touch");
//   2. for each active touch in order: one that began this frame goes to the left
//      slot when it lies inside the left area, else to the right slot; any other
//      touch fills an empty (not valid) slot of its own side unless it is the other
//      slot's valid touch.
// A slot holds a touch id; it is valid while the platform tracks that touch, and
// for the frame in which it ended (its phase then says Ended). The two log lines
// go to the platform log directly.
//
// One live instance, kept across scene loads; a later copy destroys its own object.
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace mivo {

class InputManager : public Component {
public:
    enum class TouchPhase { Began, Moved, Stationary, Ended };

    // One raw touch as the platform reports it this frame (screen pixels).
    struct Touch {
        int fingerId = 0;
        Vec2 position;
        Vec2 deltaPosition;  // since the previous frame
        TouchPhase phase = TouchPhase::Began;
    };

    static InputManager* Instance();

    // Set by the scene: whether raw-touch assignment runs at all.
    bool newMovement = false;
    // The left touch area in screen pixels; an empty one is taken as the left half
    // of the screen on first use.
    Rect firstTouchArea_left;

    // The frame's touches: the tracked pointers, then those that ended this frame;
    // never one the UI owns (it went down on a UI element).
    std::vector<Touch> ActiveTouches() const;
    // The touch in each cat's slot, with this frame's data; empty when the slot is
    // not valid. Assigns this frame's touches first when Update has not yet.
    std::optional<Touch> LeftCatTouch();
    std::optional<Touch> RightCatTouch();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Subscription m_provided;  // its place in the engine's services: Instance()
    // Runs the assignment once per frame, whoever asks first.
    void AssignTouches();
    std::optional<Touch> Resolve(const std::optional<int>& slot) const;
    bool InsideLeftArea(Vec2 position) const;

    std::optional<int> m_leftCatTouch;
    std::optional<int> m_rightCatTouch;
    long long m_assignedFrame = -1;
    bool m_areaTaken = false;
};

}  // namespace mivo
