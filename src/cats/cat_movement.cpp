#include "cats/cat_movement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cats/cat_swipe_control.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace mivo {
namespace {

// The play field's edges and middle when the scene has no tuning object yet (the
// values its fields default to).
constexpr float kDefaultLeftPointX = -5.0f;
constexpr float kDefaultMiddlePointX = 0.0f;
constexpr float kDefaultRightPointX = 5.0f;

}  // namespace

void CatMovement::Awake() {
    // Both sides' events are heard and filtered by isLeft when they arrive: a scene
    // that sets isLeft after adding the component still steers the right cat.
    ListenWhileEnabled(CatSwipeControl::OnPointerLeftDown, [this] {
        if (isLeft) OnPointerDown();
    });
    ListenWhileEnabled(CatSwipeControl::OnPointerLeftMove, [this](Vec2 delta) {
        if (isLeft) OnPointerMove(delta.x);
    });
    ListenWhileEnabled(CatSwipeControl::OnPointerLeftUp, [this] {
        if (isLeft) OnPointerUp();
    });
    ListenWhileEnabled(CatSwipeControl::OnPointerRightDown, [this] {
        if (!isLeft) OnPointerDown();
    });
    ListenWhileEnabled(CatSwipeControl::OnPointerRightMove, [this](Vec2 delta) {
        if (!isLeft) OnPointerMove(delta.x);
    });
    ListenWhileEnabled(CatSwipeControl::OnPointerRightUp, [this] {
        if (!isLeft) OnPointerUp();
    });
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    // The tuning object may wake after the cats: take its field edges once it has
    // read its values.
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] { RefreshLimits(); });

    RefreshLimits();
    m_targetX = GetTransform().Position().x;
    m_lastFramePositionX = m_targetX;
    m_startpos = m_targetX;
}

void CatMovement::Start() {
    // isLeft is final now, also for a scene that set it after AddComponent.
    RefreshLimits();
}

void CatMovement::OnEnable() {
    // The ups of fingers lifted while disabled (the shop) were not heard: start over.
    m_pressCount = 0;
    m_isPointerValid = false;
}

void CatMovement::OnDisable() {
    m_pressCount = 0;
    m_isPointerValid = false;
    m_deltaMoveWorldPosX = 0;
}

void CatMovement::RefreshLimits() {
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    const float leftPointX = tuning ? tuning->LeftPointX() : kDefaultLeftPointX;
    const float middlePointX = tuning ? tuning->MiddlePointX() : kDefaultMiddlePointX;
    const float rightPointX = tuning ? tuning->RightPointX() : kDefaultRightPointX;
    const float offset = GameplaySceneTesterSetting::Offset();
    // On screens wider than 9:16 the lanes move outwards by ratioScale - 1; so do
    // both limits of each cat.
    const float r = GameSystem::ratioScale - 1.0f;
    if (isLeft) {
        m_leftLimit = leftPointX + offset - r + mountOffset;
        m_rightLimit = middlePointX - offset - r - mountOffset;
    } else {
        m_leftLimit = middlePointX + offset + r + mountOffset;
        m_rightLimit = rightPointX - offset + r - mountOffset;
    }
    if (m_leftLimit > m_rightLimit) {
        GameSystem::Log(GetGameObject().Name() + " steering limits cross (" + std::to_string(m_leftLimit) + " > " +
                            std::to_string(m_rightLimit) + "): the lane offset is too wide; the cat keeps to " +
                            std::to_string(m_leftLimit),
                        LogLevel::Warning);
        m_rightLimit = m_leftLimit;
    }
}

float CatMovement::SideX(float magnitude) const { return isLeft ? -std::abs(magnitude) : std::abs(magnitude); }

void CatMovement::OnPointerDown() {
    ++m_pressCount;
    m_isPointerValid = true;
    m_dir = 1;
    m_startpos = GetTransform().Position().x;
}

void CatMovement::OnPointerMove(float dxCanvas) {
    if (!m_isCheckingMovement || !m_isPointerValid) return;
    // Clamped at once as well as every frame: a drag past a limit accumulates
    // nothing, so dragging back moves the cat immediately.
    m_targetX = std::clamp(m_targetX + dxCanvas * GameplaySceneTesterSetting::TouchSensitivity() * convertFactor,
                           m_leftLimit, m_rightLimit);
    const int s = dxCanvas > 0 ? 1 : -1;
    if (s != m_dir) {
        m_dir = s;
        m_startpos = GetTransform().Position().x;
    }
}

void CatMovement::OnPointerUp() {
    // Every down of a half gets exactly one up: with two fingers on one half the
    // first lift leaves the other one steering.
    m_pressCount = std::max(0, m_pressCount - 1);
    m_isPointerValid = m_pressCount > 0;
}

void CatMovement::Update() {
    Transform& transform = GetTransform();
    m_targetX = std::clamp(m_targetX, m_leftLimit, m_rightLimit);

    Vec2 position = transform.Position();
    const float x = position.x;
    if (std::abs(x - m_startpos) >= epsilonRotate) m_isMovingPositive = x - m_startpos > 0;
    // Per frame, not per second: half of the remaining way each frame at time scale 1,
    // standing still at time scale 0 (an ad, the app away).
    const float f = Clamp01(GetEngine().GetTime().TimeScale() * lerpXFactor);
    position.x = x + f * (m_targetX - x);
    transform.SetPosition(position);

    if (m_isCheckingMovement) SetFacing(m_isMovingPositive ? 1.0f : -1.0f);
    m_deltaMoveWorldPosX = m_isCheckingMovement ? position.x - m_lastFramePositionX : 0.0f;
}

void CatMovement::LateUpdate() { m_lastFramePositionX = GetTransform().Position().x; }

void CatMovement::SetFacing(float facing) {
    m_facing = facing;
    Transform& mirrored = body ? *body : GetTransform();
    Vec2 scale = mirrored.LocalScale();
    scale.x = facing * std::abs(scale.x);
    mirrored.SetLocalScale(scale);
}

void CatMovement::LookInside() { SetFacing(isLeft ? 1.0f : -1.0f); }

void CatMovement::OnGameStateChanged(GameState state) {
    const std::string& name = GetGameObject().Name();
    switch (state) {
        case GameState::Home:
        case GameState::ActionPhase:
        case GameState::Missed:
        case GameState::Continue:
        case GameState::Resume:
        case GameState::Revive:
        case GameState::Restart:
            m_isCheckingMovement = false;
            m_targetX = SideX(homeX);
            GameSystem::Log(name + " stop checking movement ", LogLevel::Debug);
            LookInside();
            break;
        case GameState::Playing:
            m_isCheckingMovement = true;
            GameSystem::Log("start checking movement" + name, LogLevel::Debug);
            break;
        case GameState::Complete:
            m_isCheckingMovement = false;
            m_targetX = SideX(completeX);
            LookInside();
            break;
        case GameState::Paused:
            m_isCheckingMovement = false;
            m_targetX = SideX(pausedX);
            LookInside();
            break;
        case GameState::ShowRevive:
            m_isCheckingMovement = false;
            m_targetX = isLeft ? showReviveLeftX : showReviveRightX;
            LookInside();
            break;
        case GameState::Failed:
            m_isCheckingMovement = false;
            m_targetX = SideX(failedX);
            LookInside();
            break;
        default: break;
    }
}

}  // namespace mivo
