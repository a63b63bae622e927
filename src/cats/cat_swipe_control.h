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
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/log_level.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CanvasUtil;

class Transform;

class CatSwipeControl : public Component {
public:
    enum class SwipeType : int { LEFT = 0, RIGHT = 1 };
    static constexpr int UnPressedID = -999;
    static constexpr float ABS_DELTA_MOVE_REQUIRED = 100.0f;
    // Canvas units per second of drag while a key is held (or a stick is pushed
    // all the way): 1.65 / 0.4 / (3.5 * 0.0062), so that at TouchSensitivity 3.5
    // the cat's target crosses the 1.65 between its limits in about 0.4 s; a higher
    // sensitivity speeds it up as it does a finger.
    static constexpr float keyDragSpeed = 190.0f;
    // Stick travel (of 1) that counts as no push; the rest is rescaled to 0..1.
    static constexpr float stickDeadZone = 0.25f;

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
    // The canvas' pixels-to-units factor (set in the scene). Without one, the
    // factor of the reference 1080 x 1920 canvas for the current screen.
    const CanvasUtil* canvasUtil = nullptr;

    // The mouse button is down. A mouse is one pointer and cannot hold both halves,
    // so where the game asks for both (to start, to go on, to play again) the mouse
    // held down is enough.
    // A mouse held on the UI (a button) does not count.
    static bool MouseHeld(const Input& input) {
        return input.FindPointer(Input::kMousePointerId) != nullptr && !input.PointerClaimed(Input::kMousePointerId);
    }

    int RegisteredPointerID() const { return m_registeredPointerID; }
    // A pointer (or key, or stick) of this half is down.
    bool IsPressed() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Private members are the implementer's to change.
    friend struct CatSwipeControlTestPeer;

    // A pointer that went down on this half. `announced`: its down was raised (the
    // areas were enabled then); only announced pointers raise moves and their up.
    struct OwnedPointer {
        int id = 0;
        Vec2 last;
        bool announced = false;
    };
    // The keys of this half, or its stick, as one more pointer.
    struct HeldInput {
        bool down = false;
        bool announced = false;
    };

    void OnGameStateChanged(GameState state);
    // The cat of this half, from the gameplay scene controller (OnFindObjectsFinish).
    void GetCatTransform();
    // Places the tap rectangle over the cat (0.1 s after each state change).
    void UpdateRectPositionBasedOnCat();
    bool OnThisHalf(Vec2 screenPosition) const;
    OwnedPointer* FindOwned(int id);
    void HandleDown(int id, Vec2 position);
    void HandleMove(OwnedPointer& pointer, Vec2 position);
    void HandleUp(int id);
    // Forgets the pointer; raises its up when its down was raised (enabled or not).
    void ReleasePointer(int id);
    void UpdateHeld(HeldInput& held, bool down, float direction);
    void RaiseDown() const;
    void RaiseMove(Vec2 canvasDelta) const;
    void RaiseUp() const;
    void InteractionPress(Vec2 position);
    void InteractionMove(Vec2 position, Vec2 delta);
    void InteractionRelease();
    float ScaleFactor() const;

    int m_registeredPointerID = UnPressedID;
    std::vector<OwnedPointer> m_pointers;
    HeldInput m_keys;
    HeldInput m_stick;

    // Tap and swipe on the cat (screen pixels).
    bool m_checkInteraction = false;
    bool m_isInteracting = false;
    bool m_touchCatOnDown = false;
    bool m_touchCatOnMove = false;
    float m_absSumDeltaMove = 0;
    Rect m_catInteractionRect;
    bool m_rectShown = false;
    bool m_rectPlaced = false;
    LogLevel m_level = LogLevel::Verbose;
    Transform* m_catTransform = nullptr;
    std::weak_ptr<const bool> m_catAlive;
    float m_offsetXFromCat = 25.0f;
    // Size of the tap rectangle in canvas units (about the cat's 1.6 x 2.0 world units).
    Vec2 m_catRectCanvasSize{260.0f, 300.0f};
    RoutineHandle m_placeRect;
};

}  // namespace mivo
