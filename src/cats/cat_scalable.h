#pragma once
// Makes one part of a cat grow a little with each note eaten in quick succession
// and shrink back after a pause. One per scalable part (the builder puts one on
// the upper body, whose origin is the mouth, so the mouth stays on the sync line).
//
// A run: the first note eaten starts it (hitCount 0); each note within scaleTimeout
// seconds (game time) of the previous one adds 1 to hitCount; scaleTimeout without
// a note ends it (size back to 1, hitCount 0). By hit:
//   size = maxScale                                             hitCount >= hitTimeToMax
//   size = minScale + hitCount / hitTimeToMax * (maxScale - minScale)   otherwise
// With the defaults (minScale 1, MaxCatScale 1.2, MaxScaleHitCount 5, ScaleTimeout
// 0.5 s) the first note keeps 1.0, each following note adds 0.04 up to 1.2.
// The local scale tweens to (size, size) over TweenTime seconds; when ScaleCollider
// is on, catCollider's width becomes size * its width at creation at once.
//
// The values are read when the tuning values are ready (OnFinishReadingValues),
// and at Start when the tuning object has already raised it; until then the part
// does not scale. Main thread only.
#include "platform/engine/component.h"
#include "platform/tween/tween_handle.h"

namespace mivo {

class CatBodyLogicCollision;
class Collider2D;

class CatScalable : public Component {
public:
    enum class ScaleObject : int { UpperBodies = 0, LowerBodies = 1, None = 2 };

    // --- Set by the scene (cat_builder) -----------------------------------------------
    ScaleObject objectName = ScaleObject::None;
    CatBodyLogicCollision* catBody = nullptr;  // whose DuringCatEat drives the runs
    Collider2D* catCollider = nullptr;         // may be null

    // Copies the values from the tuning object (GameplaySceneTesterSetting: minScale,
    // which bodies scale, by hit) and the settings store (MaxCatScale, ScaleTimeout,
    // MaxScaleHitCount). Without a tuning object its defaults are used (min 1,
    // upper bodies, by hit). Called on OnFinishReadingValues; public for tools and tests.
    void ReadTuningValues();

    // What DuringCatEat runs: one more note of a run.
    void OnCatEat();

    bool IsScaling() const { return m_isScaling; }
    bool IsScaleByHit() const { return m_isScaleByHit; }
    bool IsScalingUp() const { return m_isScalingUp; }
    int HitCount() const { return m_hitCount; }
    float CurrentScaleValue() const { return m_currentScaleValue; }
    float TimeSinceLastScalingMessage() const { return m_timeSinceLastScalingMessage; }
    float MinScale() const { return m_minScale; }
    float MaxScale() const { return m_maxScale; }
    float ScaleTimeout() const { return m_scaleTimeout; }
    int HitTimeToMax() const { return m_hitTimeToMax; }
    float OriginalColliderSizeX() const { return m_originalColliderSizeX; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyScale();

    float m_originalColliderSizeX = 0;
    bool m_isScaling = false;
    bool m_isScaleByHit = false;
    float m_minScale = 1.0f;
    float m_maxScale = 1.2f;
    float m_scaleTimeout = 0.5f;
    int m_hitTimeToMax = 5;
    float m_scaleTimeToMax = 5.0f;
    bool m_isScalingUp = false;
    int m_hitCount = 0;
    float m_currentScaleValue = 1.0f;
    float m_timeSinceLastScalingMessage = 0;
    TweenHandle m_scaleTween;
};

}  // namespace mivo
