#pragma once
// The end-song trigger: a box just below the sync line, on the way of every note
// from the cats' mouths to the floor line. When the note carrying the last-note
// marker enters it, the note is armed (EatableObject::SetCheckingEndSong), so its
// next floor contact or the end of a cat's contact with it signals the end of the
// song through EndSong() and LastNoteHitSignifier::SignifyHit().
//
// Placed by the field builder (field_builder.h) on an object with a Collider2D.
// Other notes, untagged colliders and the cats pass through untouched.
#include "platform/engine/component.h"

namespace mivo {

class SyncBarEndSong : public Component {
public:
    // Kept from the scene data; neither changes what the trigger does.
    bool checkingLongNoteEnd = false;
    int id = -1;

    // Notes armed since the trigger was made (diagnostics, tests).
    int ArmedCount() const { return m_armedCount; }

protected:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    int m_armedCount = 0;
};

}  // namespace mivo
