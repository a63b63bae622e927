/*
 * Watches the screen size in Update and, when the width or the height differs from the last one
 * handled, has Relayout pass the change on to the camera, the placed objects, the lanes and the
 * cats. A step whose object is absent is skipped and the later ones still run.
 */
#include "presentation/layout/screen_relayout.h"

#include <string>

#include "cats/cat_movement.h"
#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "notefield/eatable_generator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "presentation/layout/camera_fit.h"
#include "presentation/layout/responsive_layout.h"

namespace mivo {

void ScreenRelayout::Awake() { m_measured = GetEngine().GetInput().Screen(); }

void ScreenRelayout::Update() {
    const ScreenSize screen = GetEngine().GetInput().Screen();
    if (screen.width == m_measured.width && screen.height == m_measured.height) return;
    // Stored first, so one change is handled once. A direct call of Relayout leaves m_measured
    // alone, so an Update that then sees a new size places everything again.
    m_measured = screen;
    GameSystem::Log("Screen is now " + std::to_string(screen.width) + " x " + std::to_string(screen.height) +
                        ": the field is placed again",
                    LogLevel::Debug);
    Relayout();
}

void ScreenRelayout::Relayout() {
    ++m_count;
    World& world = GetGameObject().GetWorld();
    if (Camera* camera = Camera::Main(world)) {
        if (CameraAspect* aspect = camera->GetGameObject().GetComponent<CameraAspect>()) aspect->RefreshCamera();
    }
    GameSystem::ComputeScreenFactors();
    if (GameplaySceneTesterSetting* tuning = GameplaySceneTesterSetting::Instance()) {
        // Needs the refreshed camera, through which SetPosition turns the fraction into a world
        // height.
        tuning->PlaceScreenPercentageObjects();
    }
    if (EatableGenerator* generator = EatableGenerator::Instance()) generator->RefreshLanes();
    for (CatMovement* cat : world.FindObjectsOfType<CatMovement>()) cat->RefreshLimits();
    ResponsiveLayout::UpdateLayout();
}

}  // namespace mivo
