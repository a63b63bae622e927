#pragma once
// Where the cat is going: from the cat's movement in the last frame, how far it
// would get in predictedTime seconds at that speed. The anticipation trigger
// (CatBodyAnimCollision) reads it every frame; the touch areas place their cat
// rectangle at GetEatTransform(). Lives on the cat's root object after its
// CatMovement, so it reads this frame's movement.
//
//   d = catMovement->DeltaMoveWorldPosX()         (0 while the cat is not steered)
//   |d| < 8 * smallest float                       -> not usable
//   otherwise usable, PredictedDistance = d * predictedTime / frame time
//                     PredictedX        = cat x + PredictedDistance
// The anticipation compares PredictedX with the x of note and cat: a note lies
// ahead when it is between where the cat is and where it will be.
//
// Development output, to the platform log as errors (so it shows in any build):
//   isTesting  every frame records the extremes of d and writes
//              "<name> (<0.03/dt>; <1.8/dt>) <1/dt> FPS"; every 3 s from 1 s after
//              start "<name> (<min>; <max>)" and the extremes start again
//   isDebug    every 0.5 s from 1 s after start "Predicted X = <PredictedX>"
// Main thread only.
#include <limits>

#include "platform/engine/component.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatMovement;
class Transform;

class CatEatableAwareness : public Component {
public:
    // --- Set by the scene (cat_builder) -----------------------------------------------
    Transform* eatPosition = nullptr;
    CatMovement* catMovement = nullptr;
    float predictedTime = 0.5f;  // seconds ahead
    bool isTesting = false;
    bool isDebug = false;
    // Reference values of the development output.
    float maxDeltaWhenCatMoveSlow = 0.03f;
    float maxDeltaWhenCatMoveFast = 1.8f;

    bool Usable() const { return m_predictionUsable; }
    // World x the cat reaches in predictedTime at its speed of the last frame.
    float PredictedX() const { return m_predictedX; }
    // The same as a distance from the cat (signed; +x to the right).
    float PredictedDistance() const { return m_predictedDistance; }
    // The mouth; falls back to the cat's own transform when the scene set none.
    Transform& GetEatTransform() const;

    // Extremes of d seen by the development output since it last wrote them.
    float MinDelta() const { return m_minDelta; }
    float MaxDelta() const { return m_maxDelta; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void WriteDeltaExtremes();
    void WritePrediction() const;

    float m_predictedX = std::numeric_limits<float>::max();
    float m_predictedDistance = 0;
    bool m_predictionUsable = false;
    float m_maxDelta = std::numeric_limits<float>::lowest();
    float m_minDelta = std::numeric_limits<float>::max();
    RoutineHandle m_extremesOutput;
    RoutineHandle m_predictionOutput;
};

}  // namespace mivo
