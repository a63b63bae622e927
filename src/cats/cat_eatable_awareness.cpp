/*
 * Turns the cat's last movement into a forecast of where it will be after predictedTime seconds.
 * Update refreshes the forecast each frame from CatMovement, and optional repeating routines,
 * started on enable and stopped on disable, write development output from the same values.
 */
#include "cats/cat_eatable_awareness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "cats/cat_movement.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"

namespace mivo {
namespace {

// Below this the cat did not move in the last frame.
const float kStillDelta = 8.0f * std::numeric_limits<float>::denorm_min();

std::string Fixed(double value, int decimals) {
    // snprintf cuts off what does not fit, so a very long number is shortened rather than written
    // past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

Transform& CatEatableAwareness::GetEatTransform() const { return eatPosition ? *eatPosition : GetTransform(); }

void CatEatableAwareness::OnEnable() {
    // Development output only; real time so it also runs while the game is frozen.
    RoutineRunner& routines = GetEngine().Routines();
    if (isTesting) {
        // The handle is kept so that OnDisable can stop the output; otherwise enabling again would
        // add a second one.
        m_extremesOutput =
            routines.Repeat(1.0, 3.0, [this] { WriteDeltaExtremes(); }, TimeKind::Real, &GetGameObject());
    }
    if (isDebug) {
        m_predictionOutput =
            routines.Repeat(1.0, 0.5, [this] { WritePrediction(); }, TimeKind::Real, &GetGameObject());
    }
}

void CatEatableAwareness::OnDisable() {
    m_extremesOutput.Stop();
    m_predictionOutput.Stop();
}

void CatEatableAwareness::Update() {
    if (!catMovement) return;
    const float d = catMovement->DeltaMoveWorldPosX();
    const float dt = GetEngine().GetTime().DeltaTime();
    // The threshold is so tiny that practically only an exact zero counts as still. The old
    // forecast values remain, so readers check Usable() first.
    if (std::fabs(d) < kStillDelta || dt <= 0) {
        // A frame of no time (time scale 0) cannot move the cat either.
        m_predictionUsable = false;
    } else {
        m_predictionUsable = true;
        // Moving 0.1 units in a 0.02 s frame with predictedTime 0.5 gives 0.1 * 0.5 / 0.02 = 2.5
        // units ahead.
        m_predictedDistance = d * predictedTime / dt;
        m_predictedX = catMovement->GetTransform().Position().x + m_predictedDistance;
    }

    if (isTesting) {
        m_maxDelta = std::max(m_maxDelta, d);
        m_minDelta = std::min(m_minDelta, d);
        if (dt > 0) {
            PlatformLog::Error(GetGameObject().Name() + " (" + Fixed(maxDeltaWhenCatMoveSlow / dt, 1) + "; " +
                               Fixed(maxDeltaWhenCatMoveFast / dt, 1) + ") " + Fixed(1.0 / dt, 1) + " FPS");
        }
    }
}

void CatEatableAwareness::WriteDeltaExtremes() {
    PlatformLog::Error(GetGameObject().Name() + " (" + Fixed(m_minDelta, 3) + "; " + Fixed(m_maxDelta, 3) + ")");
    // Reset to the opposite ends of the range so that the next movement replaces both.
    m_maxDelta = std::numeric_limits<float>::lowest();
    m_minDelta = std::numeric_limits<float>::max();
}

void CatEatableAwareness::WritePrediction() const {
    PlatformLog::Error("Predicted X = " + Fixed(m_predictedX, 3));
}

}  // namespace mivo
