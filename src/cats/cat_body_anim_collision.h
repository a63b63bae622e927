#pragma once
// The cat's anticipation: a trigger wider than the mouth and reaching higher, so
// that the cat can open its mouth shortly before a note arrives. Lives on the cat's
// "Anticipation" object beside its Collider2D (see cat_builder.h).
//
// Notes (tag "Eatable") inside the trigger are kept in potentialObjects. Every
// frame while predicting, each of them is tested once; a note that passes leaves
// the list and raises onCatEatingShortNoteAnimEvent(note index) or, for a long
// note, onCatStartEatingLongNoteAnimEvent(CatBodyLogicCollision::InstanceId).
// The test passes when
//   - the note's x lies within [autoHitLeftLimit x, autoHitRightLimit x] (right
//     above the mouth: it will be eaten even if the cat stands still), or
//   - the prediction is usable and the note lies between the cat and the x the cat
//     will reach (CatEatableAwareness::PredictedX), on the side it is moving to.
// The list is walked by index while passing entries are removed, so the entry
// that follows a removed one is tested in the next frame (one frame later at most).
//
// A rewind start stops predicting; the song player's OnRewindFinished starts it
// again. Works in every other state. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class CatEatableAwareness;
class CatMovement;
class EatableObject;
class Transform;

class CatBodyAnimCollision : public Component {
public:
    // --- Set by the scene (cat_builder) -----------------------------------------------
    Transform* autoHitLeftLimit = nullptr;
    Transform* autoHitRightLimit = nullptr;
    CatMovement* catMovement = nullptr;
    CatEatableAwareness* catAwareness = nullptr;

    // --- Events of this cat (listeners: the cat's face and body animation) -------------
    Event<int> onCatEatingShortNoteAnimEvent;      // argument: NoteData.index
    Event<int> onCatStartEatingLongNoteAnimEvent;  // argument: InstanceId of the note's object
    // For listeners that want one exit event from either trigger; never raised here.
    Event<EatableObject&> onCatExitCollisionAnimEvent;

    bool IsPredicting() const { return m_isPredicting; }
    // Notes inside the trigger that have not passed the test yet (gone ones skipped).
    std::vector<EatableObject*> PotentialObjects() const;

    // The test for one note, as Update runs it.
    bool WillBeEaten(const EatableObject& note) const;

    // The physics step's callbacks, public so that tests can drive the trigger.
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Potential {
        EatableObject* note = nullptr;
        std::weak_ptr<const bool> alive;  // the note's object
    };

    std::vector<Potential> m_potentialObjects;
    bool m_isPredicting = true;
};

}  // namespace mivo
