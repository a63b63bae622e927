#include "presentation/layout/camera_view_anchor.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

Vec2 CameraViewAnchor::PointOf(const Rect& view, Vec2 anchor, Vec2 offset) {
    return {view.Left() + anchor.x * view.width + offset.x, view.Bottom() + anchor.y * view.height + offset.y};
}

void CameraViewAnchor::LateUpdate() {
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!camera) return;
    const Rect view = camera->ViewRect(GetEngine().GetInput().Screen());
    if (followView) GetTransform().SetPosition(PointOf(view, anchor, offset));
    if (!fill) return;
    const float width = view.width + 2 * margin;
    fill->sprite.size = fillWidthOnly ? Vec2{width, fill->sprite.size.y} : Vec2{width, view.height + 2 * margin};
}

}  // namespace mivo
