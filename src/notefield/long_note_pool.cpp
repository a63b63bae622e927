/*
 * Hands out long notes; Create checks IsOwnKind, so Get can downcast statically, null included.
 */
#include "notefield/long_note_pool.h"

#include "notefield/long_note.h"

namespace mivo {

bool LongNotePool::IsOwnKind(const EatableObject& note) const { return note.IsLongNote(); }

LongNote* LongNotePool::Get(Vec2 worldPosition) { return static_cast<LongNote*>(TakeNote(worldPosition)); }

}  // namespace mivo
