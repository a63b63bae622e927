#pragma once
// The sync bar's trigger: a thin box on the sync line. Every note ("Eatable")
// that enters it is told IncreaseMove(); the note's movement starts its fast fall
// once the note's own point has reached the sync line (see eatable_move.h), so the
// box only has to be crossed, never to be exact.
//
// A collider tagged "Eatable" without a note on its object is a content fault: one
// platform warning "Missing EatableMove component in " + its name per entry.
//
// Placed by the field builder on the object tagged "SyncBar", beside its Collider2D.
#include "platform/engine/component.h"

namespace mivo {

class SyncBar_AndNotes_Collision : public Component {
public:
    // Notes sped up since the trigger was made (diagnostics, tests).
    int IncreasedCount() const { return m_increasedCount; }

protected:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    int m_increasedCount = 0;
};

}  // namespace mivo
