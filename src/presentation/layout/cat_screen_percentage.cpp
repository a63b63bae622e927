/*
 * Moves a shelf sideways with the screen's ratio scale and sets it at the height of the table
 * contact point.
 */
#include "presentation/layout/cat_screen_percentage.h"

#include <cmath>

#include "core/game_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace mivo {

Vec2 CatScreenPercentage::GetTableContactPoint() const {
    return tableContactWorldPos ? tableContactWorldPos->Position() : GetTransform().Position();
}

Vec2 CatScreenPercentage::ShelfPositionFor(float originalShelfX, float ratioScale, bool isLeft, float contactY) {
    // At a scale of 1.2, a right shelf designed at 3 goes to 3.2 and a left one at -3 to -3.2.
    const float outwards = ratioScale - 1.0f;
    return {isLeft ? originalShelfX - outwards : originalShelfX + outwards, contactY};
}

void CatScreenPercentage::OnPositionUpdated() {
    if (!shelf) {
        GameSystem::Log(GetGameObject().Name() + " has no shelf to carry", LogLevel::Warning);
        return;
    }
    // The x is captured only while it is NaN; reading it again from the moved shelf would add up
    // the shifts.
    if (std::isnan(orginalShelfPosition)) orginalShelfPosition = shelf->Position().x;
    shelf->SetPosition(ShelfPositionFor(orginalShelfPosition, GameSystem::ratioScale, isLeft, GetTableContactPoint().y));
}

}  // namespace mivo
