#pragma once
// The pool of long notes: see note_pool.h. Its template must make a LongNote.
// A taken long note still needs its layers: the note generator calls InitNote
// and InitLongNote on it, which rebuild them for the new chart note.
#include "notefield/note_pool.h"

namespace mivo {

class LongNote;

class LongNotePool : public NotePool {
public:
    LongNotePool() : NotePool("Long Note") {}

    // Called by the note generator: see NotePool::TakeNote.
    LongNote* Get(Vec2 worldPosition);

protected:
    bool IsOwnKind(const EatableObject& note) const override;
    const char* KindName() const override { return "LongNote"; }
};

}  // namespace mivo
