/*
 * Narrows the general pool to short notes; Get casts without a runtime check, so the pool must
 * hold nothing that IsOwnKind refuses.
 */
#include "notefield/short_note_pool.h"

#include "notefield/short_note.h"

namespace mivo {

ShortNote* ShortNotePool::Get(Vec2 worldPosition) { return static_cast<ShortNote*>(TakeNote(worldPosition)); }

bool ShortNotePool::IsOwnKind(const EatableObject& note) const { return dynamic_cast<const ShortNote*>(&note); }

}  // namespace mivo
