#pragma once
// The cat's mouth: a trigger that decides that a note is eaten and tells everyone
// who cares, in a fixed order. Lives on the cat's "Mouth" object beside the mouth
// Collider2D (see cat_builder.h); the physics step calls it.
//
// A note entering the mouth while eating is on (tag "Eatable"):
//   1. DuringCatEat                       (the cat's growth, CatScalable)
//   2. OnCatEatANote(note data)            (the scene controller's last eaten note)
//   3. the last-note marker's SignifyHit() (short notes only: a long last note ends
//                                          the song through its own contact handling)
//   4. note.OnCollidingWithCat(eatPosition) (the note scores and plays its hit)
//   5. catVFX->OnEatingStarted(note, world position of eatPosition)
//   6. long note: isEatingLongNote, longNoteID, onCatEatingLongNoteStart(id);
//      short note: onCatShortNoteBite(index, chart ms, seconds to the beat), then
//      onCatEatingShortNoteLogicEvent(note index)
// While a long note stays (eating on): the end prediction, then note.OnStayCollidingWithCat().
//   End prediction: once per long note, when the top of its collider comes within
//   cutOffDistanceInvokeEndLongNoteAnim of the cat's y, onCatExitCollision(note)
//   is raised early so the cat can close its mouth as the candy's tail passes.
// A note leaving (eating on): note.OnExitCollidingWithCat(eatPosition),
//   catVFX->OnEatingFinished(note), then onCatExitCollision(note), which a long
//   note raises only when the prediction did not (isTestEndAnim: exactly once).
//
// Eating on and off:
//   event                         isCheckingEating
//   state change to Playing       true, unless a rewind is still running (then the
//                                 rewind's end switches it on)
//   state change to anything else false
//   rewind start (d seconds)      false; d + rewindExtraEatDelay s of real time later
//                                 true again only if the state is Playing then
//                                 (after a miss the game waits in Continue for the
//                                 touch; the change to Playing switches it on)
// So a note passing the mouth in Continue, Missed or during the rewind slide is
// never eaten. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/note_data.h"
#include "core/game_state.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/routines/routine_handle.h"

namespace mivo {

class CatMovement;
class EatableObject;
class GameObject;
class SpriteRenderer;

class CatBodyLogicCollision : public Component {
public:
    // The cat's eating effects (crumbs, sparkles, the long-note stream). The effects
    // component of a later version implements it and the scene sets catVFX; with no
    // effects (null) the steps are skipped.
    class EatEffects {
    public:
        virtual ~EatEffects() = default;
        // Step 5 of an entry: `mouthPosition` is eatPosition's world position.
        virtual void OnEatingStarted(EatableObject& note, Vec2 mouthPosition) = 0;
        // Every exit handled by the mouth.
        virtual void OnEatingFinished(EatableObject& note) = 0;
    };

    // World units above the cat's y under which a long note's top raises the early
    // end event.
    static constexpr float cutOffDistanceInvokeEndLongNoteAnim = 1.0f;
    // Seconds of real time after a rewind's own duration before the mouth opens again.
    static constexpr double rewindExtraEatDelay = 0.1;

    // A note was eaten by either cat. Raised before the note's own contact handling.
    static inline Event<const NoteData&> OnCatEatANote;

    // --- Set by the scene (cat_builder) -----------------------------------------------
    CatMovement* catMovement = nullptr;  // the cat's y for the end prediction
    EatEffects* catVFX = nullptr;
    SpriteRenderer* eatPosition = nullptr;  // marks the mouth; handed to the notes
    bool isTestEndAnim = true;

    // --- Events of this cat (listeners: face and body animation, CatScalable) -----------
    Event<int> onCatEatingShortNoteLogicEvent;  // argument: the note's NoteData.index
    // Raised just before onCatEatingShortNoteLogicEvent: (note index, its chart time
    // in ms, seconds from now until that chart time, 0 when it has passed). The body
    // animation times its bite by it: the mouth eats a note about 50 ms before its
    // beat, and the jaws should close on the beat.
    Event<int, double, float> onCatShortNoteBite;
    Event<int> onCatEatingLongNoteStart;        // argument: InstanceId of the note's object
    Event<EatableObject&> onCatExitCollision;
    Event<> DuringCatEat;

    bool IsCheckingEating() const { return m_isCheckingEating; }
    bool IsEatingLongNote() const { return m_isEatingLongNote; }
    int LongNoteID() const { return m_longNoteID; }
    bool EndAnimInvoked() const { return m_endAnimInvoked; }
    // True from a rewind start until its delayed re-opening has run.
    bool IsWaitingForRewind() const { return m_rewindReopen.IsRunning(); }

    // Seconds from this frame's song clock (the clock the note set was placed
    // with) to the note's chart time; 0 once it has passed or without a note set.
    static float SecondsToBeat(const NoteData& note);

    // A number that names one scene object for the whole run (never reused, also
    // after the object is gone). The long-note events carry it; listeners compare it
    // with InstanceId(note.GetGameObject()).
    static int InstanceId(const GameObject& object);

    // The physics step's callbacks, public so that tests and tools can drive the
    // mouth with a note's collider directly.
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
    void OnRewindStarted(float duration, float position);
    void ReopenAfterRewind();
    void PredictEndOfLongNote(EatableObject& note, const Collider2D& noteCollider);
    float CatY() const;
    Vec2 MouthWorldPosition() const;

    bool m_isCheckingEating = true;
    bool m_isEatingLongNote = false;
    int m_longNoteID = 0;
    bool m_endAnimInvoked = false;
    GameState m_lastState = GameState::None;
    RoutineHandle m_rewindReopen;
};

}  // namespace mivo
