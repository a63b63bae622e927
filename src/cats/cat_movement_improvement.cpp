/*
 * Moves a cat sideways with the touch on its half while the game state allows steering. Update
 * fetches that side's touch and hands a moving one to HandleMove, which converts the drag to world
 * units, has Turn mirror the body when the facing changes, and writes the clamped position.
 * LateUpdate then stores the position, so the next Update can report how far the cat moved.
 * Listeners set in Awake keep the sensitivity, limits and steering flag current.
 */
#include "cats/cat_movement_improvement.h"

#include <algorithm>
#include <cmath>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"

namespace mivo {
namespace {

constexpr float kDefaultLeftPointX = -5.0f;
constexpr float kDefaultMiddlePointX = 0.0f;
constexpr float kDefaultRightPointX = 5.0f;

}  // namespace

// Reading the values here as well as on the event gives the cat limits before tuning has finished.
// Seeding the last position keeps the first reported move from being measured from 0.
void CatMovement_Improvement::Awake() {
    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] {
        ReadSensitivity();
        RefreshLimits();
    });
    ReadSensitivity();
    RefreshLimits();
    m_lastFramePositionX = GetTransform().Position().x;
}

// A tuning object that was null during Awake but exists by now replaces the fallback points.
void CatMovement_Improvement::Start() { RefreshLimits(); }

void CatMovement_Improvement::ReadSensitivity() {
    m_sensitivity = GameplaySceneTesterSetting::TouchSensitivity() * TOUCH_SENSITIVITY_SCALE;
}

void CatMovement_Improvement::RefreshLimits() {
    // With the fallback points and an offset of 0.5, the left cat gets [-4.5, -0.5] and the right
    // cat [0.5, 4.5].
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    const float leftPointX = tuning ? tuning->LeftPointX() : kDefaultLeftPointX;
    const float middlePointX = tuning ? tuning->MiddlePointX() : kDefaultMiddlePointX;
    const float rightPointX = tuning ? tuning->RightPointX() : kDefaultRightPointX;
    const float offset = GameplaySceneTesterSetting::Offset();
    if (isLeft) {
        m_leftLimit = leftPointX + offset;
        m_rightLimit = middlePointX - offset;
    } else {
        m_leftLimit = middlePointX + offset;
        m_rightLimit = rightPointX - offset;
    }
}

void CatMovement_Improvement::OnGameStateChanged(GameState state) {
    const std::string& name = GetGameObject().Name();
    switch (state) {
        case GameState::Playing:
            m_isCheckingMovement = true;
            PlatformLog::Info("start checking movement" + name);
            break;
        case GameState::Home:
        case GameState::ActionPhase:
        case GameState::Complete:
        case GameState::Paused:
        case GameState::ShowRevive:
        case GameState::Failed:
        case GameState::Revive:
        case GameState::Restart:
            m_isCheckingMovement = false;
            PlatformLog::Info(name + " stop checking movement ");
            break;
        default: break;
    }
}

void CatMovement_Improvement::Update() {
    InputManager* manager = InputManager::Instance();
    if (manager && manager->newMovement) {
        m_moveTouch = isLeft ? manager->LeftCatTouch() : manager->RightCatTouch();
    } else {
        m_moveTouch.reset();
    }
    if (m_moveTouch && m_moveTouch->phase == InputManager::TouchPhase::Ended) m_moveTouch.reset();
    if (m_moveTouch && m_moveTouch->phase == InputManager::TouchPhase::Moved) HandleMove(*m_moveTouch);
    // Read after HandleMove, so the reported move includes this frame's step.
    const float x = GetTransform().Position().x;
    m_deltaMoveWorldPosX = m_isCheckingMovement && m_moveTouch ? x - m_lastFramePositionX : 0.0f;
}

void CatMovement_Improvement::HandleMove(const InputManager::Touch& touch) {
    if (!m_isCheckingMovement) return;
    const Camera* camera = Camera::Main(GetEngine().GetWorld());
    if (!camera) {
        if (!m_noCameraLogged) {
            m_noCameraLogged = true;
            PlatformLog::Warning(GetGameObject().Name() + ": no camera to turn touches into world moves; not steering");
        }
        return;
    }
    const float w = camera->ScreenToWorld(touch.position).x - camera->ScreenToWorld(touch.position - touch.deltaPosition).x;
    Transform& transform = GetTransform();
    Vec2 position = transform.Position();
    // Leaving here also skips the turn, so a cat held at its limit does not flip to face outward.
    if (w < 0 && position.x <= m_leftLimit) return;
    if (w > 0 && position.x >= m_rightLimit) return;

    const int width = GetEngine().GetInput().Screen().width;
    // On a 1000 pixel wide screen the default threshold of 0.002 is 2 pixels per event: a 1 pixel
    // drag still moves the cat but does not turn it.
    const double share = width > 0 ? std::abs(static_cast<double>(touch.deltaPosition.x) / width) : 0.0;
    if (share >= epsilonRotate) {
        if (w < 0 && m_isMovingPositive) Turn(false);
        if (w > 0 && !m_isMovingPositive) Turn(true);
    }
    // With TouchSensitivity 1 the sensitivity is 50, so a 0.3 unit drag in a 0.02 s frame moves
    // the cat 0.3 units.
    position.x += w * m_sensitivity * GetEngine().GetTime().DeltaTime();
    position.x = std::clamp(position.x, m_leftLimit, m_rightLimit);
    transform.SetPosition(position);
}

void CatMovement_Improvement::Turn(bool towardsPositive) {
    Transform& body = catBodyTransform ? *catBodyTransform : GetTransform();
    // A turn about the vertical axis, seen flat: the body mirrors, and so does its
    // offset from the cat.
    Vec2 scale = body.LocalScale();
    scale.x = towardsPositive ? std::abs(scale.x) : -std::abs(scale.x);
    body.SetLocalScale(scale);
    // Negating the offset is not repeatable, unlike setting the scale's sign, so HandleMove calls
    // Turn only when the facing differs. The cat's own transform is skipped because negating its x
    // would throw it across the field.
    if (&body != &GetTransform()) {
        Vec2 local = body.LocalPosition();
        local.x = -local.x;
        body.SetLocalPosition(local);
    }
    m_isMovingPositive = towardsPositive;
}

void CatMovement_Improvement::LateUpdate() { m_lastFramePositionX = GetTransform().Position().x; }

}  // namespace mivo
