#pragma once
// On a shelf (tagged "Shelf"): the point where the shelf stands on the floor.
// The floor layer reaches up to it. Its cat (CatScreenPercentage) carries the
// shelf too: the scene gives this placement the cat's offset plus the height of
// the cat's table contact, so either order of the two ends at the same place.

#include "platform/engine/math.h"
#include "presentation/layout/default_screen_position_percentage.h"

namespace mivo {

class Transform;

class ShelfUnderPosition : public DefaultScreenPositionPercentage {
public:
    static constexpr const char* kShelfTag = "Shelf";

    // Set by the scene: a point of the shelf (a child), at its foot.
    Transform* shelfContactWorldPos = nullptr;

    // World position of the contact; the shelf's own position without one.
    Vec2 GetShelfContactPoint() const;
};

}  // namespace mivo
