/*
 * Turns a fraction of the screen height into a world height through the main camera, so an object
 * follows whatever the camera sees at that moment.
 */
#include "presentation/layout/default_screen_position_percentage.h"

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"

namespace mivo {

float DefaultScreenPositionPercentage::FractionWorldY(const Camera& camera, ScreenSize screen, float fraction) {
    return camera.ScreenToWorld({0, fraction * static_cast<float>(screen.height)}, screen).y;
}

// The designed y less the fraction's world y: with cameraY -1, halfHeight 10 and fraction 0.4 that
// point is at -1 - 10 + 8 = -3, so a designedY of -4 gives -1.
float DefaultScreenPositionPercentage::OffsetFor(float designedY, float cameraY, float halfHeight, float fraction) {
    return designedY - (cameraY - halfHeight + fraction * 2 * halfHeight);
}

void DefaultScreenPositionPercentage::SetPosition(float catScreenPercentage) {
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!camera) {
        GameSystem::Log(GetGameObject().Name() + " cannot find a camera; it stays where it is", LogLevel::Warning);
        return;
    }
    const float y = FractionWorldY(*camera, GetEngine().GetInput().Screen(), catScreenPercentage);
    Transform& transform = GetTransform();
    transform.SetPosition({transform.Position().x, y + offset});
    // Comes after the move, so that an override reads the new position.
    OnPositionUpdated();
    GameSystem::Log(GetGameObject().Name() + " Finish setting position", LogLevel::Debug);
}

}  // namespace mivo
