/*
 * Reads the contact's position at each call, so the result follows a moved shelf.
 */
#include "presentation/layout/shelf_under_position.h"

#include "platform/engine/transform.h"

namespace mivo {

Vec2 ShelfUnderPosition::GetShelfContactPoint() const {
    return shelfContactWorldPos ? shelfContactWorldPos->Position() : GetTransform().Position();
}

}  // namespace mivo
