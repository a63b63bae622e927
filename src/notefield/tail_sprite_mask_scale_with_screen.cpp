/*
 * Creates the tail mask and fits it to the screen area below a given height. Create puts the mask
 * and its fitting component on one object and links them; SetPosition later converts two screen
 * points to world space and derives the height and scale from them.
 */
#include "notefield/tail_sprite_mask_scale_with_screen.h"

#include "core/game_system.h"
#include "notefield/eatable_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_mask.h"

namespace mivo {

TailSpriteMaskScaleWithScreen& TailSpriteMaskScaleWithScreen::Create(World& world, GameObject* parent) {
    GameObject& object = world.CreateObject(kObjectName, parent);
    SpriteMask& mask = object.AddComponent<SpriteMask>();
    mask.sprite.size = {kMaskSpriteSize, kMaskSpriteSize};
    // Top edge on the object's position: the mask hangs down from the cats' line.
    mask.sprite.pivot = {0.5f, 1.0f};
    mask.targetLayer = EatableObject::NOTE_LAYER_NAME;
    auto& tail = object.AddComponent<TailSpriteMaskScaleWithScreen>();
    tail.maskRenderer = &mask;
    return tail;
}

void TailSpriteMaskScaleWithScreen::SetPosition(float catScreenPercentage) {
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!camera || !maskRenderer) {
        GameSystem::Log(GetGameObject().Name() + (camera ? " has no mask" : " cannot find a camera"),
                        LogLevel::Warning);
        return;
    }
    const ScreenSize screen = GetEngine().GetInput().Screen();
    // At 1920 x 1080 with 0.3 this is pixel (1920, 324), the right edge at the cats' height.
    const Vec2 p = camera->ScreenToWorld(
        {static_cast<float>(screen.width), static_cast<float>(screen.height) * catScreenPercentage}, screen);
    const Vec2 q = camera->ScreenToWorld({0, 0}, screen);
    Transform& transform = GetTransform();
    transform.SetPosition({transform.Position().x, p.y});
    // An explicit size on the renderer wins over its sprite's size. A zero side counts as 1 below,
    // which avoids dividing by zero.
    const Vec2 size = maskRenderer->size.value_or(maskRenderer->sprite.size);
    const float w = size.x != 0 ? size.x : 1.0f;
    const float k = size.y != 0 ? size.y : 1.0f;
    // With a 1 x 1 mask and p lying 16 right of and 3 above q, the scale is (24, 4.5). The pivot
    // holds the top edge at p.y, so the extra height goes downwards.
    transform.SetLocalScale({(p.x - q.x) / w * kMargin, (p.y - q.y) / k * kMargin});
    GameSystem::Log(GetGameObject().Name() + " Finish setting position", LogLevel::Debug);
}

}  // namespace mivo
