/*
 * Turns game states, the song's end and note collisions into triggers and flags of the full-body
 * state machine. A state change either acts at once or clears m_firstCheck, which makes the next
 * Update return to idle and start the grooming timers. Two lists hold those timers: one starts
 * grooming, the other ends it and schedules the next pair; entering ActionPhase or Playing stops
 * both. m_isEatingLongNote, set by the logic collision, holds back an idle requested through
 * Idle_Playing.
 */
#include "cats/anim/cat_full_body_anim_controller.h"

#include <random>

#include "cats/anim/cat_animator.h"
#include "cats/cat_body_anim_collision.h"
#include "cats/cat_body_logic_collision.h"
#include "cats/cat_movement.h"
#include "core/game_system.h"
#include "core/states_manager.h"
#include "notefield/eatable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/platform_log.h"
#include "platform/routines/routine_runner.h"
#include "playback/mivo_song_player.h"

namespace mivo {
namespace {

int CoinFlip() {
    // Static, so the generator is seeded once and shared by both cats; the range includes both
    // ends, giving 0 or 1.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 1)(generator);
}

// The cat's movement on this object or the nearest ancestor that has one.
const CatMovement* FindMovement(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->Parent()) {
        if (const CatMovement* movement = at->GetComponent<CatMovement>()) return movement;
    }
    return nullptr;
}

}  // namespace

void CatFullBodyAnimController::Awake() {
    if (const CatMovement* movement = FindMovement(GetGameObject())) {
        m_isLeft = movement->isLeft;
    } else {
        PlatformLog::Error(GetGameObject().Name() + ": no cat movement above the full body; grooming as a left cat");
    }
    // The left cat grooms first and the right one later, never both at once.
    m_randomAnimStartTime = m_isLeft ? randomIntervalInHome * 0.5f : randomIntervalInHome;
    if (!animator) GameSystem::Log(GetGameObject().Name() + ": the full body has no state machine", LogLevel::Error);

    ListenWhileEnabled(StatesManager::OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
    ListenWhileEnabled(Mivo_SongPlayer::OnSongEnd, [this] { Victory(); });
    if (catBodyCollision) {
        ListenWhileEnabled(catBodyCollision->onCatEatingLongNoteStart, [this](int id) { LongNoteStartsLogic(id); });
        ListenWhileEnabled(catBodyCollision->onCatExitCollision, [this](EatableObject& note) { ExitsLogic(note); });
    }
    if (catBodyCollision_anim) {
        ListenWhileEnabled(catBodyCollision_anim->onCatStartEatingLongNoteAnimEvent,
                           [this](int id) { LongNoteStartsAnim(id); });
        // The animation exit event changes nothing here: the logic exit ends the candy.
    }
    // Seeds the previous state, because ActionPhase behaves differently when it is entered from
    // Home.
    if (const StatesManager* states = StatesManager::Instance()) m_lastState = states->GAMESTATE();
}

void CatFullBodyAnimController::OnDisable() {
    // The owner's routines stop with it.
    m_currentLiemChanRoutine.clear();
    m_currentIdleRoutine.clear();
}

int CatFullBodyAnimController::TimerCount() const {
    int running = 0;
    for (const RoutineHandle& handle : m_currentLiemChanRoutine) running += handle.IsRunning() ? 1 : 0;
    for (const RoutineHandle& handle : m_currentIdleRoutine) running += handle.IsRunning() ? 1 : 0;
    return running;
}

void CatFullBodyAnimController::Update() {
    // A cleared m_firstCheck is a request for idle with grooming; Force_Idle_Start sets it again,
    // so one request is served once.
    if (!m_firstCheck) {
        Force_Idle_Start(true);
        m_firstCheck = true;
    }
    // An idle held back by Idle_Playing is delivered here, on the first frame after the eating
    // flag has dropped.
    if (m_queueIdle && !m_isEatingLongNote) {
        ForceIdle_Playing();
        m_queueIdle = false;
    }
}

void CatFullBodyAnimController::OnGameStateChanged(GameState state) {
    const GameState previous = m_lastState;
    m_lastState = state;
    // Cleared on every change and set again only under Playing, so no other state has to turn it
    // off.
    if (animator) animator->SetBool(IS_IDLE_PLAYING, false);
    switch (state) {
        case GameState::Home:
            m_firstCheck = false;  // the next frame idles and grooms
            break;
        case GameState::ActionPhase:
            CancelAllTimers();
            // Coming from Home, the next Update idles and starts fresh grooming timers; from any
            // other state the cat idles at once and no timers are started.
            if (previous == GameState::Home) {
                m_firstCheck = false;
            } else {
                Force_Idle_Start(false);
            }
            break;
        case GameState::Playing:
            CancelAllTimers();
            ForceIdle_Playing();
            if (animator) animator->SetBool(IS_IDLE_PLAYING, true);
            break;
        case GameState::Complete:
            Victory();
            break;
        case GameState::Paused:
            Force_Idle_Start(false);
            break;
        case GameState::Missed:
        case GameState::ShowRevive:
            Missed();
            break;
        case GameState::Failed:
            Fail();
            break;
        default:
            break;
    }
}

void CatFullBodyAnimController::Force_Idle_Start(bool randomNextState) {
    Trace("Try to set idle_start trigger");
    m_firstCheck = true;
    if (!animator) return;
    // A trigger still waiting from an earlier call is dropped first, so the request starts from a
    // clean one.
    animator->ResetTrigger(IDLE_START_TRIGGER);
    animator->SetTrigger(IDLE_START_TRIGGER);
    if (debug) {
        const auto clip = animator->CurrentClipName();
        Trace("Idle start clip name: " + clip.value_or(""));
    }
    if (randomNextState) RandomNextStateFromIdleStart();
}

// Schedules one grooming cycle: a start, then a return to idle that calls this method again, so
// the cycle repeats until the timers are stopped. With randomIntervalInHome at 10, the left cat
// starts at 5 and returns at 15, the right one starts at 10 and returns at 20; each next cycle
// counts from the return. Both timers run on game time and belong to this object.
void CatFullBodyAnimController::RandomNextStateFromIdleStart() {
    RoutineRunner& routines = GetEngine().Routines();
    m_currentLiemChanRoutine.push_back(routines.DelayCall(
        m_randomAnimStartTime,
        [this] {
            Trace(" Liemchan_Laumat ");
            if (animator) animator->SetTrigger(RANDOM_TRIGGER_TO_LIEM_CHAN_LAU_MAT);
        },
        TimeKind::Game, &GetGameObject()));
    m_currentIdleRoutine.push_back(routines.DelayCall(
        m_randomAnimStartTime + randomIntervalInHome,
        [this] {
            Trace(" Liem chan to idle-start");
            m_firstCheck = true;
            if (animator) animator->SetTrigger(LIEM_CHAN_TO_IDLE_START);
            RandomNextStateFromIdleStart();
        },
        TimeKind::Game, &GetGameObject()));
    // Ended timers are dropped so the lists hold only what may still run.
    std::erase_if(m_currentLiemChanRoutine, [](const RoutineHandle& h) { return !h.IsRunning(); });
    std::erase_if(m_currentIdleRoutine, [](const RoutineHandle& h) { return !h.IsRunning(); });
}

void CatFullBodyAnimController::AnimEventLiemChanToIdleStart() {
    // Grooming has ended by itself, so the pending return must go: left running, it would fire the
    // same trigger again and start a second chain of cycles beside the new one.
    for (RoutineHandle& handle : m_currentIdleRoutine) GetEngine().Routines().Stop(handle);
    m_currentIdleRoutine.clear();
    if (animator) animator->SetTrigger(LIEM_CHAN_TO_IDLE_START);
    RandomNextStateFromIdleStart();
}

// Handles are stopped before the lists are cleared, since the component stays enabled here and
// dropping a handle is not relied on to end its timer.
void CatFullBodyAnimController::CancelAllTimers() {
    RoutineRunner& routines = GetEngine().Routines();
    for (RoutineHandle& handle : m_currentLiemChanRoutine) routines.Stop(handle);
    for (RoutineHandle& handle : m_currentIdleRoutine) routines.Stop(handle);
    m_currentLiemChanRoutine.clear();
    m_currentIdleRoutine.clear();
}

// Returns whether the question could be answered and puts the answer in inState, which is
// untouched otherwise. Callers go on only when this is true and inState is false; true also
// guarantees a non-null animator, which they then use without checking.
bool CatFullBodyAnimController::InState(const char* state, bool& inState) const {
    if (!animator) return false;
    const std::optional<bool> answer = animator->IsInState(state);
    if (!answer) return false;
    inState = *answer;
    return true;
}

void CatFullBodyAnimController::ForceIdle_Playing() {
    bool inState = false;
    // The trigger's name serves as the state's name too. When the cat is already in that state, or
    // the state is unknown, nothing changes, m_isEatingLongNote included.
    if (!InState(IDLE_PLAYING_TRIGGER, inState) || inState) return;
    Trace("Idle_Playing");
    animator->SetTrigger(IDLE_PLAYING_TRIGGER);
    m_isEatingLongNote = false;
}

// The polite form of ForceIdle_Playing: during a long note it only leaves a request, which Update
// carries out once the note is over.
void CatFullBodyAnimController::Idle_Playing() {
    if (m_isEatingLongNote) {
        m_queueIdle = true;
        return;
    }
    ForceIdle_Playing();
}

void CatFullBodyAnimController::LongNoteStartsLogic(int id) {
    // A second start during a long note is ignored, so the recorded id and the begin trigger stay
    // with the first.
    if (m_isEatingLongNote || !animator) return;
    m_alwaysTrueFromBeginToLoop = true;
    animator->SetBool(ALWAYS_TRUE_FROM_BEGIN_TO_LOOP_BOOL, true);
    animator->SetTrigger(EAT_LONG_BEGIN_TRIGGER);
    m_isEatingLongNote = true;
    m_longNoteId = id;
}

// Fires the same begin trigger as the logic start but with the begin-to-loop flag off. It leaves
// m_isEatingLongNote alone, as that follows the logic collision, and records the id that
// ExitsLogic will compare.
void CatFullBodyAnimController::LongNoteStartsAnim(int id) {
    if (!animator) return;
    m_alwaysTrueFromBeginToLoop = false;
    animator->SetBool(ALWAYS_TRUE_FROM_BEGIN_TO_LOOP_BOOL, false);
    animator->SetTrigger(EAT_LONG_BEGIN_TRIGGER);
    m_longNoteId = id;
}

void CatFullBodyAnimController::ExitsLogic(EatableObject& note) {
    // Cleared ahead of the checks, so even an exit that fires no trigger lets Update deliver a
    // queued idle.
    m_isEatingLongNote = false;
    if (!note.IsLongNote() || !animator) return;
    // Only the recorded note ends the loop: with id 7 recorded, a long note with id 5 leaving
    // fires nothing.
    if (CatBodyLogicCollision::InstanceId(note.GetGameObject()) != m_longNoteId) return;
    Trace("Exited long note");
    animator->SetTrigger(EAT_LONG_END_FROM_LOOPING_TRIGGER);
}

void CatFullBodyAnimController::OnCatEatingShortNoteAnimEvent() {
    if (animator) {
        animator->ResetTrigger(EAT_SHORT_TRIGGER);
        animator->SetTrigger(EAT_SHORT_TRIGGER);
    }
    m_isEatingLongNote = false;
}

// Reached from both Missed and ShowRevive; the state check keeps the second from replaying the
// animation while the first still shows. Here the state and the trigger have separate names.
void CatFullBodyAnimController::Missed() {
    bool inState = false;
    if (!InState(MISSED_OBJECT_STATE, inState) || inState) return;
    Trace("Anim Missed_Object");
    animator->SetTrigger(MISSED_OBJECT_TRIGGER);
}

// Both the song's end and the Complete state lead here, so whichever comes second does nothing
// once the victory state is current.
void CatFullBodyAnimController::Victory() {
    bool inState = false;
    if (!InState(VICTORY_TRIGGER, inState) || inState) return;
    Trace("Victory");
    animator->SetTrigger(VICTORY_TRIGGER);
}

void CatFullBodyAnimController::Fail() {
    bool inState = false;
    if (!InState(FAIL_TRIGGER, inState) || inState) return;
    Trace("Fail");
    // The index goes in before the trigger, so it is in place when the transition is taken;
    // randomFailIndex, when set, replaces the coin flip.
    animator->SetInteger(FAIL_INDEX, randomFailIndex ? randomFailIndex() : CoinFlip());
    animator->SetTrigger(FAIL_TRIGGER);
}

void CatFullBodyAnimController::CheckStateAfterMiss() {
    const StatesManager* states = StatesManager::Instance();
    // Without a states manager, the last state heard through the event stands in.
    const GameState state = states ? states->GAMESTATE() : m_lastState;
    if (state == GameState::ActionPhase) Force_Idle_Start(false);
}

void CatFullBodyAnimController::Trace(const std::string& text) const {
    if (debug) PlatformLog::Info(GetGameObject().Name() + " " + text);
}

}  // namespace mivo
