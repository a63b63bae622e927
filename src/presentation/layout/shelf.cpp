/*
 * Keeps no flag of its own: the outline's active state is the highlight, and a shelf without an
 * outline is never highlighted.
 */
#include "presentation/layout/shelf.h"

#include "platform/engine/game_object.h"

namespace mivo {

void Shelf::Awake() { SetActive(false); }

void Shelf::SetActive(bool active) {
    if (outline) outline->SetActive(active);
}

bool Shelf::IsHighlighted() const { return outline && outline->ActiveSelf(); }

}  // namespace mivo
