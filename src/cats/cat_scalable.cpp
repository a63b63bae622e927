/*
 * Resizes one part of a cat according to how many notes it eats in a run. OnCatEat extends the
 * run, restarts its timer and derives a size from the hit count, while Update ends the run once
 * the timer reaches the timeout. Both pass the result through m_currentScaleValue to ApplyScale,
 * which tweens the transform and may widen the collider. Neither acts until ReadTuningValues has
 * turned scaling on.
 */
#include "cats/cat_scalable.h"

#include <algorithm>
#include <string>

#include "cats/cat_body_logic_collision.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/tween/tween_manager.h"

namespace mivo {

void CatScalable::Awake() {
    // Kept as the base for later widths, so repeated resizing does not compound.
    if (catCollider) m_originalColliderSizeX = catCollider->Size().x;
    ListenWhileEnabled(GameplaySceneTesterSetting::OnFinishReadingValues, [this] { ReadTuningValues(); });
    if (catBody) {
        ListenWhileEnabled(catBody->DuringCatEat, [this] { OnCatEat(); });
    } else if (objectName != ScaleObject::None) {
        PlatformLog::Error(GetGameObject().Name() + " scales with no cat body to follow");
    }
}

void CatScalable::Start() {
    // Built after the tuning object's first frame: its values are ready already.
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    if (tuning && tuning->Started()) ReadTuningValues();
}

void CatScalable::ReadTuningValues() {
    const GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance();
    switch (objectName) {
        case ScaleObject::None:
            m_isScaling = false;
            break;
        case ScaleObject::LowerBodies:
            m_isScaling = tuning ? tuning->IsScalingLowerBodies() : false;
            PlatformLog::Info("is scaling = " + std::string(m_isScaling ? "True" : "False"));
            break;
        case ScaleObject::UpperBodies:
            m_isScaling = tuning ? tuning->IsScalingUpperBodies() : true;
            break;
    }
    // Only the settings change here; a size already shown stays until the next note or timeout
    // applies a new one.
    m_minScale = tuning ? tuning->MIN_SCALE() : 1.0f;
    m_maxScale = GameplaySceneTesterSetting::MAX_SCALE();
    m_scaleTimeout = GameplaySceneTesterSetting::ScaleTimeout();
    m_scaleTimeToMax = tuning ? tuning->ScaleTimeToMax() : 5.0f;
    m_hitTimeToMax = GameplaySceneTesterSetting::HitTimeToMax();
    m_isScaleByHit = tuning ? tuning->ScaleByHit() : true;
}

void CatScalable::OnCatEat() {
    if (!m_isScaling) return;
    m_timeSinceLastScalingMessage = 0;
    // The first note only opens the run, so the count is one less than the notes eaten: the third
    // note gives 2, and with limits 1 and 1.2 over 5 hits the size is 1 + 2/5 * 0.2 = 1.08.
    if (m_isScalingUp) {
        ++m_hitCount;
    } else {
        m_hitCount = 0;
        m_isScalingUp = true;
    }
    // With scaling by hit off, the run and its count are still tracked but the size is left alone.
    if (!m_isScaleByHit) return;
    if (m_hitTimeToMax <= 0 || m_hitCount >= m_hitTimeToMax) {
        // A count of 0 or less is a tuning slip; the largest size is the sane reading.
        m_currentScaleValue = m_maxScale;
    } else {
        const float progress = std::clamp(static_cast<float>(m_hitCount) / static_cast<float>(m_hitTimeToMax), 0.0f, 1.0f);
        m_currentScaleValue = m_minScale + progress * (m_maxScale - m_minScale);
    }
    ApplyScale();
}

void CatScalable::Update() {
    if (!m_isScaling || !m_isScalingUp) return;
    m_timeSinceLastScalingMessage += GetEngine().GetTime().DeltaTime();
    if (m_timeSinceLastScalingMessage < m_scaleTimeout) return;
    m_isScalingUp = false;
    // Rest size is 1 whatever m_minScale is; the minimum applies only from the first note of a
    // run.
    m_currentScaleValue = 1.0f;
    m_hitCount = 0;
    ApplyScale();
}

void CatScalable::ApplyScale() {
    // Notes can arrive before the last tween ends, and two live tweens would pull the same scale
    // towards different sizes.
    m_scaleTween.Kill();
    m_scaleTween = GetEngine().Tweens().ScaleTo(GetTransform(), m_currentScaleValue, GameplaySceneTesterSetting::TweenTime());
    if (GameplaySceneTesterSetting::IsScaleCollider() && catCollider) {
        const Vec2 size = catCollider->Size();
        // The width jumps at once while the visible part eases: a base width of 2 at size 1.2
        // becomes 2.4, with the height kept.
        catCollider->SetSize({m_currentScaleValue * m_originalColliderSizeX, size.y});
    }
}

}  // namespace mivo
