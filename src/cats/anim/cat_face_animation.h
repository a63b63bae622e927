#pragma once
// The face of the cat's state-machine body: eating short notes, eating long notes
// (optionally a loop clip whose speed follows the long-note step, one loop per
// step of LongNoteTimestep), and the sad face after a life is lost.
//
// Long note: "isEatingLongNote" on while the cat eats it; in loop mode the face
// plays at (loop clip length / LongNoteTimestep), and at 0.1 once it leaves. A
// LongNoteTimestep that is not above 0 (a bad tuning value) plays the loop at
// normal speed with one Warning, never an infinite or backwards speed.
#include <functional>
#include <string>

#include "platform/engine/component.h"

namespace mivo {

class CatAnimator;
class CatBodyLogicCollision;
class EatableObject;

class CatFaceAnimation : public Component {
public:
    static constexpr const char* AnimBoolEatShortNote = "isEatingShortNote";
    static constexpr const char* AnimBoolEatLongNote = "isEatingLongNote";
    static constexpr const char* AnimFaceAfterEatLong = "isAfterEatingLongNote";
    static constexpr const char* kSadState = "FaceSad";
    static constexpr float kRestingLoopSpeed = 0.1f;

    // --- Set by the scene -----------------------------------------------------------
    bool isLoopWhileEatLongNote = false;
    std::string loopClipname = "LeftCat_LoopEatLong";
    CatBodyLogicCollision* body = nullptr;
    CatAnimator* animator = nullptr;
    // Whether the lose-life window is on; unset: there is no such window.
    std::function<bool()> loseWindowShown;

    // --- Bound in the scene, and clip events ------------------------------------------
    void OnDeath();
    void ResetAnim();
    void OnCatEatingShortNote();
    void OnEatShortFinish();
    void OnCloseEyeFinishAfterLongNote();

    // The speed the face plays a long note's loop at.
    static float LoopSpeed(float loopClipLength, float longNoteTimestep);

protected:
    void Awake() override;
    void Start() override;

private:
    void LongNoteStarts();
    void Exits(EatableObject& note);

    float m_loopClipLength = 0;  // 0: no loop clip
    bool m_eatingLong = false;
    int m_livesTemp = 0;
};

}  // namespace mivo
