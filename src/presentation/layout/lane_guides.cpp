/*
 * Refits the stripes every frame and not just after a resize, so they follow the generator's
 * lanes, the table's edge and the camera whenever one of them moves. LateUpdate writes a stripe's
 * position, pivot and height; its width and colour stay as the scene set them.
 */
#include "presentation/layout/lane_guides.h"

#include <algorithm>

#include "notefield/eatable_generator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

void LaneGuides::LateUpdate() {
    EatableGenerator* generator = EatableGenerator::Instance();
    const Camera* camera = Camera::Main(GetGameObject().GetWorld());
    if (!generator || !camera) return;
    using Lane = EatableGenerator::LaneType;
    // Same order as `stripes`: one index is the same lane in both.
    static constexpr std::array<Lane, kLaneCount> kLanes = {Lane::One,   Lane::One_half,   Lane::Two,
                                                            Lane::Three, Lane::Three_half, Lane::Four};
    const Rect view = camera->ViewRect(GetEngine().GetInput().Screen());
    const float from = bottom ? bottom->Position().y : view.Bottom();
    // A bottom above the view's top gives height 0, not a negative one.
    const float height = std::max(view.Top() - from, 0.0f);
    for (int i = 0; i < kLaneCount; ++i) {
        SpriteRenderer* stripe = stripes[static_cast<std::size_t>(i)];
        float x = 0;
        if (!stripe || !generator->LaneX(kLanes[static_cast<std::size_t>(i)], x)) continue;
        stripe->sprite.pivot = {0.5f, 0.0f};
        stripe->GetTransform().SetPosition({x, from});
        stripe->sprite.size.y = height;
    }
}

}  // namespace mivo
