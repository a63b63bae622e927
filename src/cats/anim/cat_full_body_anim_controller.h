#pragma once
// The cat's second body, driven by an animation state machine (CatAnimator):
// shown in the action phase and the pause (MixMatchBodyAnimAndCurrentAnim), so
// it idles and grooms ("LiemChanLauMat": the cat licks its paw and wipes its
// face) while the player gets ready, and follows the eat, miss, victory and fail
// moments like the other body. The state machine's content knows the names below;
// its clips call the four clip-event operations by name.
//
// Grooming: after each idle start a timer of randomAnimStartTime game seconds
// sets the grooming trigger and one of randomAnimStartTime + randomIntervalInHome
// brings the cat back to the idle start and schedules the next grooming. The left
// cat starts at half the interval, so the two cats never groom together.
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatAnimator;
class CatBodyAnimCollision;
class CatBodyLogicCollision;
class EatableObject;

class CatFullBodyAnimController : public Component {
public:
    static constexpr const char* IDLE_START_TRIGGER = "Idle_Start";
    static constexpr const char* RANDOM_TRIGGER_TO_LIEM_CHAN_LAU_MAT = "RandomTriggerToLiemChanLauMat";
    static constexpr const char* IDLE_PLAYING_TRIGGER = "Idle_Playing";
    static constexpr const char* EAT_SHORT_TRIGGER = "EatShort";
    static constexpr const char* MISSED_OBJECT_TRIGGER = "Missed_Object";
    static constexpr const char* MISSED_OBJECT_STATE = "Miss_Object";
    static constexpr const char* VICTORY_TRIGGER = "Victory";
    static constexpr const char* FAIL_TRIGGER = "Fail";
    static constexpr const char* FAIL_INDEX = "Fail_Index";
    static constexpr const char* EAT_LONG_BEGIN_TRIGGER = "EatLongBegin";
    static constexpr const char* ALWAYS_TRUE_FROM_BEGIN_TO_LOOP_BOOL = "AlwaysTrueFromBeginToLoop";
    static constexpr const char* EAT_LONG_END_FROM_LOOPING_TRIGGER = "EatLong_End_from_loop";
    static constexpr const char* LIEM_CHAN_TO_IDLE_START = "LiemChanToIdleStart";
    static constexpr const char* IS_IDLE_PLAYING = "is_Idle_Playing";

    // --- Set by the scene -----------------------------------------------------------
    CatAnimator* animator = nullptr;
    CatBodyLogicCollision* catBodyCollision = nullptr;
    CatBodyAnimCollision* catBodyCollision_anim = nullptr;
    bool debug = false;
    float randomIntervalInHome = 5;
    // Picks Fail_Index (0 or 1); the scene may seed it, tests pin it.
    int (*randomFailIndex)() = nullptr;

    // --- Clip events (called by the state machine's clips) ----------------------------
    void AnimEventLiemChanToIdleStart();
    void OnCatEatingShortNoteAnimEvent();
    void CheckStateAfterMiss();
    void Idle_Playing();

    // --- Read by tests ----------------------------------------------------------------
    bool IsLeft() const { return m_isLeft; }
    float RandomAnimStartTime() const { return m_randomAnimStartTime; }
    bool IsEatingLongNote() const { return m_isEatingLongNote; }
    bool QueueIdle() const { return m_queueIdle; }
    int TimerCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    void Force_Idle_Start(bool randomNextState);
    void RandomNextStateFromIdleStart();
    void CancelAllTimers();
    void ForceIdle_Playing();
    void LongNoteStartsLogic(int id);
    void LongNoteStartsAnim(int id);
    void ExitsLogic(EatableObject& note);
    void Missed();
    void Victory();
    void Fail();
    // Asks the state machine; false when it cannot answer (then nothing is done).
    bool InState(const char* state, bool& inState) const;
    void Trace(const std::string& text) const;

    bool m_firstCheck = false;
    bool m_alwaysTrueFromBeginToLoop = true;
    bool m_isEatingLongNote = false;
    int m_longNoteId = 0;
    bool m_isLeft = true;
    bool m_queueIdle = false;
    float m_randomAnimStartTime = 5;
    GameState m_lastState = GameState::None;
    std::vector<RoutineHandle> m_currentLiemChanRoutine;
    std::vector<RoutineHandle> m_currentIdleRoutine;
};

}  // namespace mivo
