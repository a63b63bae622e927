/*
 * Drives the face's state machine from the body's collision events and from handlers bound in the
 * scene. A long note's start sets the eating flag and, in loop mode, the loop speed; its exit
 * undoes both. The life count remembered since Start decides whether a death shows the sad face.
 */
#include "cats/anim/cat_face_animation.h"

#include <cmath>

#include "cats/anim/cat_animator.h"
#include "cats/cat_body_logic_collision.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"

namespace mivo {

float CatFaceAnimation::LoopSpeed(float loopClipLength, float longNoteTimestep) {
    // Written as !(x > 0) so that NaN is caught too; a length of 0, meaning no loop clip, gives
    // normal speed without a warning.
    if (!(loopClipLength > 0) || !std::isfinite(loopClipLength)) return 1;
    if (!(longNoteTimestep > 0) || !std::isfinite(longNoteTimestep)) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            GameSystem::Log("LongNoteTimestep " + std::to_string(longNoteTimestep) +
                                " is not above 0; the face loops a long note at normal speed",
                            LogLevel::Warning);
        }
        return 1;
    }
    // A clip of 0.5 seconds with a step of 0.25 plays at 2, so one loop fills one step.
    return loopClipLength / longNoteTimestep;
}

void CatFaceAnimation::Awake() {
    if (animator) {
        // Without an answer the length stays 0, which LoopSpeed turns into normal speed.
        if (const std::optional<float> length = animator->ClipLength(loopClipname)) {
            m_loopClipLength = *length;
            GameSystem::Log("Loop clip name = " + loopClipname, LogLevel::Debug);
        }
    }
    if (body) {
        ListenWhileEnabled(body->onCatEatingLongNoteStart, [this](int) { LongNoteStarts(); });
        ListenWhileEnabled(body->onCatExitCollision, [this](EatableObject& note) { Exits(note); });
    }
}

void CatFaceAnimation::Start() { m_livesTemp = GameplaySceneTesterSetting::LifeCount(); }

void CatFaceAnimation::LongNoteStarts() {
    // Set before the animator check, so Exits pairs with this start even when there is no state
    // machine.
    m_eatingLong = true;
    if (!animator) return;
    animator->SetBool(AnimBoolEatLongNote, true);
    if (!isLoopWhileEatLongNote) return;
    const float speed = LoopSpeed(m_loopClipLength, GameplaySceneTesterSetting::LongNoteTimestep());
    GameSystem::Log("Loop speed = " + std::to_string(speed) + " \nClip Length = " + std::to_string(m_loopClipLength),
                    LogLevel::Debug);
    animator->SetSpeed(speed);
}

void CatFaceAnimation::Exits(EatableObject& note) {
    // Short notes leave through the same event; they must not end a long note's loop.
    if (!note.IsLongNote() || !m_eatingLong) return;
    m_eatingLong = false;
    if (!animator) return;
    animator->SetBool(AnimBoolEatLongNote, false);
    if (isLoopWhileEatLongNote) animator->SetSpeed(kRestingLoopSpeed);
}

void CatFaceAnimation::OnCatEatingShortNote() {
    if (animator) animator->SetBool(AnimBoolEatShortNote, true);
}

void CatFaceAnimation::OnEatShortFinish() {
    if (animator) animator->SetBool(AnimBoolEatShortNote, false);
}

void CatFaceAnimation::OnCloseEyeFinishAfterLongNote() {
    if (!animator) return;
    animator->SetBool(AnimFaceAfterEatLong, false);
    if (isLoopWhileEatLongNote) animator->SetSpeed(kRestingLoopSpeed);
}

void CatFaceAnimation::OnDeath() {
    const std::optional<int> lives = StatesManager::CurrentLifes.Ask();
    if (!lives) {
        GameSystem::Log(GetGameObject().Name() + ": nobody holds the lives; the face stays", LogLevel::Warning);
        return;
    }
    // With 3 remembered, an answer of 3 plays nothing, while 2 is stored and plays the sad face
    // once.
    if (*lives == m_livesTemp) return;
    m_livesTemp = *lives;
    if (animator) animator->PlayState(kSadState);
}

void CatFaceAnimation::ResetAnim() {
    // A reset now would wipe the face shown while the window is up.
    if (loseWindowShown && loseWindowShown()) return;
    if (animator) animator->ResetToDefault();
}

}  // namespace mivo
