#pragma once
// A short note: one sprite, eaten on contact. Normal and soft notes share the
// short-note template, heavy notes have their own (isHeavy set on it); mini and
// special notes are built from the short-note template too.
//
// Most short notes are recycled: the note generator takes them from a
// ShortNotePool just before they come into view, and they go back to it when
// eaten, when they fall past the cats, and when the note set is reset. A short
// note built straight from its template (the first seconds of a song, the last
// playable note) has no pool and is destroyed instead.
// Main thread only.
#include "notefield/eatable_object.h"

namespace mivo {

class ShortNote : public EatableObject {
public:
    // Set on the heavy-note template: picks the theme's heavy sprites.
    bool isHeavy = false;

    // The theme's (heavy) short-note sprite of the colour of catIndex's half.
    void GetNoteSprite(CatIndex catIndex) override;
    // Scores (base), turns the collider off, then: the marked last note signals
    // the end of the song and stays on the field disabled; any other note leaves
    // the field (TryRelease).
    void OnCollidingWithCat(SpriteRenderer* catMouth) override;
    // Back to its pool; without one, logs "Destroy short note" (Warning) and
    // destroys the object.
    void TryRelease() override;

private:
    bool m_reportedNoTheme = false;
};

}  // namespace mivo
