/*
 * Turns world points into fractions of the screen height and writes them as vertical anchors of
 * the home menu's areas.
 */
#include "presentation/layout/responsive_layout_home.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_node.h"
#include "presentation/layout/responsive_layout.h"

namespace mivo {

void ResponsiveLayoutHome::Awake() { ListenWhileEnabled(ResponsiveLayout::OnLayoutUpdate, [this] { Place(); }); }

void ResponsiveLayoutHome::Place() {
    const Camera* camera = worldCamera ? worldCamera : Camera::Main(GetGameObject().GetWorld());
    if (!camera) return;
    const ScreenSize screen = GetEngine().GetInput().Screen();
    const float height = static_cast<float>(std::max(screen.height, 1));
    auto fraction = [&](const Transform& point) { return camera->WorldToScreen(point.Position(), screen).y / height; };
    if (midArea && catTop) {
        const float f = fraction(*catTop);
        // Equal anchors pin the area to one line: a point 900 pixels up a screen of 2000 gives
        // 0.45. The offset is zeroed so nothing shifts it from there.
        midArea->rect.anchorMin.y = f;
        midArea->rect.anchorMax.y = f;
        midArea->rect.anchoredPosition.y = 0;
    }
    // Only the lower anchor changes, so the area's upper one stays put.
    if (topArea && bubbleTop) topArea->rect.anchorMin.y = fraction(*bubbleTop);
}

}  // namespace mivo
