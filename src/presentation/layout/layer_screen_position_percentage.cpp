/*
 * Sizes the floor picture from the camera's view and the shelf's contact point. SetPosition only
 * marks the placement as due; LateUpdate then calls TryPlace until one try succeeds, and rests
 * until the next SetPosition. The stored fraction does not enter the size.
 */
#include "presentation/layout/layer_screen_position_percentage.h"

#include <algorithm>
#include <string>

#include "core/game_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "core/setting_value.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/layout/shelf_under_position.h"

namespace mivo {

void LayerScreenPositonPercentage::SetPosition(float percentage) {
    catScreenPercentage = percentage;
    percentageLoaded = true;
    positionSet = false;
    GameSystem::Log("Screen Percentage " + FloatToText(percentage), LogLevel::Debug);
}

void LayerScreenPositonPercentage::LateUpdate() {
    if (!positionSet) TryPlace();
}

void LayerScreenPositonPercentage::TryPlace() {
    World& world = GetGameObject().GetWorld();
    const Camera* camera = Camera::Main(world);
    // Looked up anew on each try, so a shelf built later is found. BuildFieldScenery gives both
    // shelves this tag and the same height, so either will do.
    GameObject* shelfObject = world.FindWithTag(ShelfUnderPosition::kShelfTag);
    shelfPosition = shelfObject ? shelfObject->GetComponent<ShelfUnderPosition>() : nullptr;
    if (!camera || !shelfPosition || !imageRect) {
        // Warns once per component, as this branch can run every frame.
        if (!m_reportedNoShelf) {
            m_reportedNoShelf = true;
            const char* missing = !camera ? "a camera" : !shelfPosition ? "a shelf tagged \"Shelf\"" : "its picture";
            GameSystem::Log(GetGameObject().Name() + " has no " + std::string(missing) + " yet; the floor waits",
                            LogLevel::Warning);
        }
        return;
    }
    const ScreenSize screen = GetEngine().GetInput().Screen();
    const Vec2 contact = camera->WorldToScreen(shelfPosition->GetShelfContactPoint(), screen);
    // A contact 480 pixels up a screen of 1920 gives 0.25, and a view 16 units high then gets a
    // floor of 4. The clamp keeps a contact beyond the screen from making the height negative or
    // larger than the view.
    m_floorTop = std::clamp(contact.y / static_cast<float>(std::max(screen.height, 1)), 0.0f, 1.0f);

    const Rect view = camera->ViewRect(screen);
    imageRect->sprite.pivot = {0.5f, 0.0f};
    imageRect->sprite.size = {view.width, m_floorTop * view.height};
    imageRect->GetTransform().SetPosition({view.Center().x, view.Bottom()});
    positionSet = true;
    GameSystem::Log(GetGameObject().Name() + " Finish setting position\nanchor max (1, " + FloatToText(m_floorTop) +
                        ")\nanchor min (0, 0)",
                    LogLevel::Debug);
}

}  // namespace mivo
