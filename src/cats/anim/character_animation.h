#pragma once
// The cat's body animation: which clip plays on the body track (0) and the tail
// track (1) as the game state changes and the cat eats. Lives on the cat's body
// beside its skeleton (CatSkeleton). The same component decorates loading screens
// (usedAsLoading): it then follows no game event.
//
// Game state -> animation (the table its tests walk):
//   Home           idle start with idle actions, unless coming from Loading,
//                  SelectSong or Settings (the cat is already idling)
//   Paused         idle start with idle actions
//   ActionPhase, Continue, Resume, Revive, Restart
//                  idle start without idle actions, unless coming from Home
//   Playing        playing idle; the short notes animated so far are forgotten
//   Complete       victory;  Missed, ShowRevive: missed;  Failed: lose
// After each of these the long note being eaten is forgotten; other states keep it.
//
// Eating: a short note is animated once, whichever of the anticipation (the note
// is about to reach the mouth) and the mouth (it is eaten) reports it first; the
// eat clip plays at 1.25 times its speed and then the playing idle returns. When
// the mouth eats the note, the clip is re-timed so that its bite (the clip's bite
// time) lands on the note's beat: the note vanishes into the open mouth at contact,
// about 50 ms early, and the jaws close on the music. An eat started by the
// anticipation holds its jaws open just before the bite until then. The song
// clock has the last word: a clip about to bite before the beat (frames longer
// than the clock's steps) holds open, and one not yet there when the beat's frame
// comes bites then. Updated before the skeletons (the body is made first), so a
// bite set here is posed in the same frame. A long note plays its begin
// clip, then after 1 s its loop; leaving that same note plays the end clip once,
// and entering it again (the player steered away and back) eats it again.
//
// Routines: at most one timed routine runs (idle actions, an eat, a long note's
// end); every new request stops it first. They wait in real time.
//
// Content: every clip name is a value of the cat's data (cat_behaviour.h). An
// empty name is never played (one Warning naming the field, then the track keeps
// what it plays); unknown names are refused by the skeleton.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cats/anim/cat_skin_data.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/routines/routine.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatBodyAnimCollision;
class CatBodyLogicCollision;
class CatFullBodyAnimController;
class CatSkeleton;
class EatableObject;

class CharacterAnimation : public Component {
public:
    static constexpr float kEatShortTimeScale = 1.25f;
    static constexpr double kLongBeginSeconds = 1.0;
    static constexpr double kMinIdleBetweenActions = 1.0;
    static constexpr float kMaxBiteWait = 0.25f;
    // An eat started ahead of its note holds its jaws open this many clip seconds
    // before the bite, for at most kHoldOpenSeconds.
    static constexpr float kHoldOpenClipLead = 0.02f;
    static constexpr double kHoldOpenSeconds = 0.4;

    // --- Set by the scene -----------------------------------------------------------
    CatSkeleton* bodySkeleton = nullptr;
    CatBodyLogicCollision* catBodyCollision = nullptr;    // may be absent
    CatBodyAnimCollision* catBodyAnimCollision = nullptr;  // may be absent
    CatFullBodyAnimController* catController = nullptr;    // referenced, not used
    bool usedAsLoading = false;
    std::string animIdleStart;
    std::vector<std::string> animIdleActions;
    std::string animIdlePlaying;
    std::string animEatShot;
    std::string animEatLongBegin;
    std::string animEatLongLoop;
    std::string animEatLongEnd;
    std::string animMissedObject;
    std::string animLose;
    std::string animVictory;
    std::string animLoading;
    std::string animTail;  // may be empty: no tail clip
    float idleActionInterval = 5;
    float idleActionDelay = 2.5f;
    int startAction = 0;

    // The song clock the notes were placed with this frame; unset: the note set's.
    // Without one the bite keeps to the clip's own time.
    std::function<std::optional<double>()> songClock;

    // The jaws closed on a short note: (note index, the note's chart time in ms).
    Event<int, double> onBite;

    // --- Operations -------------------------------------------------------------------
    void IdleStart(bool idleAction);
    void IdlePlaying();
    void EatShot(int noteIndex);
    // The mouth ate short note `noteIndex`, whose beat is `secondsToBeat` from now
    // (chart time `noteMs`): animates it if nothing did yet, and times its bite.
    void BiteOnBeat(int noteIndex, double noteMs, float secondsToBeat);
    void EatLongStart();
    void EatLongEnd();
    void MissObject();
    void CryLoudly();
    void Happy();
    void ShowLoading();
    // Puts the character's skin on the skeleton; an unknown skin keeps the old one.
    bool SetSkin(const CatSkin& skinData);
    const CatSkin& CatSkinData() const { return m_data; }

    // --- Read by tests ----------------------------------------------------------------
    bool IsEatingLongNote() const { return m_isEatingLongNote; }
    int LongNoteId() const { return m_longNoteId; }
    bool RoutineRunning() const { return m_currentRoutine.IsRunning(); }
    float GetDuration(const std::string& name) const;
    const std::string& GetIdleAction(int index) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    void StartEatingLongNote(int id);
    void ExitCollision(EatableObject& note);
    // Plays `name` on `track`; false (and a Warning naming `field`) for an empty name.
    bool Play(int track, const std::string& name, bool loop, const char* field, float timeScale = 1,
              float startAt = 0);
    void StopRoutine();
    void StopRoutineKeepingNote();
    void OnSkeletonBite();
    std::optional<double> SongClock() const;
    // Whether the clock says the bite is due in this frame (the frame nearest the
    // beat); nullopt without a clock.
    std::optional<bool> BeatReached() const;
    void Bite();
    void StartRoutine(Routine routine);
    std::string CatName() const;

    Routine IdleAction();
    Routine PlayEatShort(float startAt, bool holdForBite, float holdFirst);
    Routine PlayEatLong();
    Routine PlayEatLongEnd();

    RoutineHandle m_currentRoutine;
    int m_nextNoteIndex = -1;   // announced while the note before waits for its bite
    double m_eatingNoteMs = 0;  // chart time of that note, once the mouth has it
    bool m_biteTimed = false;   // the clip was timed to that note's beat
    bool m_isEatingLongNote = false;
    int m_longNoteId = -1;
    std::set<int> m_alreadyEatenNoteIndices;
    // The short note whose eat clip plays now (-1: none) and when it started.
    int m_eatingNoteIndex = -1;
    GameState m_lastState = GameState::None;
    CatSkin m_data;
    std::set<std::string> m_reportedEmpty;
};

}  // namespace mivo
