/*
 * Places its object, and optionally stretches a sprite, from the main camera's view rectangle in
 * each late update.
 */
#include "presentation/layout/camera_view_anchor.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

Vec2 CameraViewAnchor::PointOf(const Rect& view, Vec2 anchor, Vec2 offset) {
    // In a view 10 wide and 16 high centred on 0, anchor (0.5, 1) with offset (0, -1) gives (0,
    // 7).
    return {view.Left() + anchor.x * view.width + offset.x, view.Bottom() + anchor.y * view.height + offset.y};
}

void CameraViewAnchor::LateUpdate() {
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!camera) return;
    const Rect view = camera->ViewRect(GetEngine().GetInput().Screen());
    if (followView) GetTransform().SetPosition(PointOf(view, anchor, offset));
    if (!fill) return;
    const float width = view.width + 2 * margin;
    if (fillFrom) {
        const float bottom = fillFrom->Position().y;
        // With the pivot at the bottom middle the sprite grows upwards from fillFrom, and the
        // height stops at 0 when that point lies above the view.
        fill->sprite.pivot = {0.5f, 0.0f};
        fill->sprite.size = {width, std::max(view.Top() + margin - bottom, 0.0f)};
        fill->GetTransform().SetPosition({view.Center().x, bottom});
        return;
    }
    fill->sprite.size = fillWidthOnly ? Vec2{width, fill->sprite.size.y} : Vec2{width, view.height + 2 * margin};
}

}  // namespace mivo
