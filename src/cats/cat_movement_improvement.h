#pragma once
// The alternative steering of one cat from a raw touch (InputManager's slot of its
// side), used only where the scene enables it and sets InputManager::newMovement;
// every cat still carries its CatMovement, the game's normal path.
//
// Each frame the cat copies its touch. A moved touch steers:
//   w = world x of the touch minus world x of (touch - its delta)   (main camera)
//   nothing when w < 0 at or left of leftLimit, w > 0 at or right of rightLimit,
//   or outside Playing;
//   turn when |delta.x / screen width| >= epsilonRotate against the facing: the
//   body is mirrored (x scale and local x negated);
//   x += w * sensitivity * frame time, clamped into [leftLimit, rightLimit].
// sensitivity = TouchSensitivity * 50, read when the tuning values finish reading.
// Limits: left cat [leftPointX + Offset, middlePointX - Offset], right cat
// [middlePointX + Offset, rightPointX - Offset] (no screen-ratio shift, no margin).
// State logs go to the platform log directly.
#include <optional>

#include "cats/input_manager.h"
#include "core/game_state.h"
#include "platform/engine/component.h"

namespace mivo {

class Transform;

class CatMovement_Improvement : public Component {
public:
    static constexpr float TOUCH_SENSITIVITY_SCALE = 50.0f;

    // Set by the scene.
    bool isLeft = false;
    double epsilonRotate = 0.002;
    // The cat's body, mirrored to turn; the cat's own transform when null.
    Transform* catBodyTransform = nullptr;

    bool IsLeft() const { return isLeft; }
    bool IsCheckingMovement() const { return m_isCheckingMovement; }
    bool IsMovingPositive() const { return m_isMovingPositive; }
    float Sensitivity() const { return m_sensitivity; }
    float LeftLimit() const { return m_leftLimit; }
    float RightLimit() const { return m_rightLimit; }
    float DeltaMoveWorldPosX() const { return m_deltaMoveWorldPosX; }
    const std::optional<InputManager::Touch>& MoveTouch() const { return m_moveTouch; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void RefreshLimits();
    void ReadSensitivity();
    void OnGameStateChanged(GameState state);
    void HandleMove(const InputManager::Touch& touch);
    void Turn(bool towardsPositive);

    bool m_isCheckingMovement = false;
    bool m_isMovingPositive = true;
    float m_sensitivity = 0;
    float m_leftLimit = 0;
    float m_rightLimit = 0;
    std::optional<InputManager::Touch> m_moveTouch;
    float m_deltaMoveWorldPosX = 0;
    float m_lastFramePositionX = 0;
    bool m_noCameraLogged = false;
};

}  // namespace mivo
