#pragma once
// Steers one cat sideways from the drag on its half of the screen (CatSwipeControl
// events of its own side), between two limits that keep it in its half, with a
// per-frame smoothing step, turning the cat to face the way it moves.
//
//   targetX += dx * TouchSensitivity * convertFactor   (dx: drag in canvas units)
//   x       += clamp(timeScale * lerpXFactor, 0, 1) * (targetX - x)   each frame
//
// Steering is live only in Playing; other states walk the cat to their target x
// (home -2.5 / 2.5, Complete / Paused / Failed -3 / 3, ShowRevive -3.7 / 3.2).
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class Transform;

class CatMovement : public Component {
public:
    static constexpr float convertFactor = 0.0062f;
    static constexpr float lerpXFactor = 0.5f;
    static constexpr float epsilonRotate = 0.1f;
    static constexpr float mountOffset = 0.125f;

    // Set by the scene.
    bool isLeft = false;
    // The part mirrored to face the movement (the cat's body); the cat's own
    // transform when null.
    Transform* body = nullptr;
    float homeX = 2.5f;  // sign applied by side at Awake: set the magnitudes
    float completeX = 3.0f;
    float pausedX = 3.0f;
    float showReviveLeftX = -3.7f;
    float showReviveRightX = 3.2f;
    float failedX = 3.0f;

    bool IsLeft() const { return isLeft; }
    bool IsMovingPositive() const { return m_isMovingPositive; }
    float DeltaMoveWorldPosX() const { return m_deltaMoveWorldPosX; }
    bool IsCheckingMovement() const { return m_isCheckingMovement; }
    bool IsPointerValid() const { return m_isPointerValid; }
    float TargetX() const { return m_targetX; }
    float LeftLimit() const { return m_leftLimit; }
    float RightLimit() const { return m_rightLimit; }
    // +1 facing right, -1 facing left.
    float Facing() const { return m_facing; }

    // Limits from the field's edges, the lane offset and the screen ratio; the
    // relayout calls it again when the screen changes size.
    void RefreshLimits();

    // The drag handlers (also called by tests).
    void OnPointerDown();
    void OnPointerMove(float dxCanvas);
    void OnPointerUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Private members are the implementer's to change.
    void Start() override;
    void OnGameStateChanged(GameState state);
    // A target magnitude on this cat's side of the field.
    float SideX(float magnitude) const;
    // +1 faces right, -1 left: the mirrored part's x scale, magnitude kept.
    void SetFacing(float facing);
    // The left cat faces right, the right cat left.
    void LookInside();
    // Downs heard minus ups heard: the half may hold several fingers (and keys).
    int m_pressCount = 0;
    bool m_isCheckingMovement = false;
    bool m_isPointerValid = false;
    float m_targetX = 0;
    float m_leftLimit = 0;
    float m_rightLimit = 0;
    bool m_isMovingPositive = true;
    float m_startpos = 0;
    int m_dir = 1;
    float m_deltaMoveWorldPosX = 0;
    float m_lastFramePositionX = 0;
    float m_facing = 1;
};

}  // namespace mivo
