#pragma once
// The pool of one kind of short note (the scene has one for normal and one for
// heavy short notes): see note_pool.h. Its template must make a ShortNote.
#include "notefield/note_pool.h"

namespace mivo {

class ShortNote;

class ShortNotePool : public NotePool {
public:
    ShortNotePool() : NotePool("Short Note") {}

    // Called by the note generator: see NotePool::TakeNote.
    ShortNote* Get(Vec2 worldPosition);

protected:
    bool IsOwnKind(const EatableObject& note) const override;
    const char* KindName() const override { return "ShortNote"; }
};

}  // namespace mivo
