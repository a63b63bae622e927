#pragma once
// One half of the screen as a touch area: turns the pointers that went down on
// this half into the game's pointer events for that side (down, drag with its
// delta in canvas units, up), and recognises a tap or a swipe on the cat during
// the waiting phases (analytics).
//
// Pointers are owned by the half they went down on, by id, for their whole life:
// a drag across the middle still steers the cat of the half it started on, and two
// fingers on one half are two pointers of that half (each raises its own events).
// A half is pressed while at least one of its pointers is down; a release always
// clears its own pointer, also while the areas are disabled.
//
// Desktop and pad: the keys (A / D left cat, Left / Right right cat) and the pad's
// two sticks produce the same events: holding one counts as a pointer of that half
// (down when it starts, up when it ends) and drags at a steady speed.
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace mivo {

class Transform;

class CatSwipeControl : public Component {
public:
    enum class SwipeType : int { LEFT = 0, RIGHT = 1 };
    static constexpr int UnPressedID = -999;
    static constexpr float ABS_DELTA_MOVE_REQUIRED = 100.0f;

    static inline Event<> OnPointerLeftDown;
    static inline Event<> OnPointerRightDown;
    static inline Event<> OnPointerLeftUp;
    static inline Event<> OnPointerRightUp;
    static inline Event<Vec2> OnPointerLeftMove;
    static inline Event<Vec2> OnPointerRightMove;
    static inline Event<SwipeType> OnCharacterTap;
    static inline Event<SwipeType> OnCharacterSwipe;
    // Cleared by the tutorial overlay while a hint is shown.
    static inline bool isEnabled = true;

    // Set by the scene.
    SwipeType swipeType = SwipeType::LEFT;
    CatSwipeControl* otherSwipe = nullptr;

    int RegisteredPointerID() const { return m_registeredPointerID; }
    // A pointer (or key, or stick) of this half is down.
    bool IsPressed() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // Private members are the implementer's to change.
    void OnGameStateChanged(GameState state);
    int m_registeredPointerID = UnPressedID;
};

}  // namespace mivo
