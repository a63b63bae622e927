#pragma once
// On each cat: places the cat at the fraction of the screen height (its base),
// then carries the cat's shelf along. The shelf's top goes to the point where
// the cat touches it, and on screens wider than 9:16 the shelf moves outwards by
// ratioScale - 1 from where the scene put it, as the lanes and the cat's
// steering limits do. A screen of 9:16 or narrower leaves the shelf's x alone.

#include <limits>

#include "platform/engine/math.h"
#include "presentation/layout/default_screen_position_percentage.h"

namespace mivo {

class Transform;

class CatScreenPercentage : public DefaultScreenPositionPercentage {
public:
    // Set by the scene.
    Transform* tableContactWorldPos = nullptr;  // a point of the cat, where it sits on its shelf
    Transform* shelf = nullptr;
    bool isLeft = true;
    // The shelf's world x as the scene built it, kept from the first placement on
    // (not a number until then).
    float orginalShelfPosition = std::numeric_limits<float>::quiet_NaN();

    // World position of the table contact; the cat's own position without one.
    Vec2 GetTableContactPoint() const;
    // Where the shelf goes for a ratioScale: x outwards, y at the table contact.
    static Vec2 ShelfPositionFor(float originalShelfX, float ratioScale, bool isLeft, float contactY);

protected:
    void OnPositionUpdated() override;
};

}  // namespace mivo
