#pragma once
// The tail mask: a sprite mask that covers the screen below the cats' line, with
// margin, so a long note's tail drawn "outside masks" (LongNoteMidLayer, after a
// cat's first contact) disappears where it has passed the cats' mouths.
//
// The mask's pivot is its top edge: SetPosition puts that edge on the cats' line
// and scales the mask to 1.5 times the screen's width and 1.5 times the height
// from the line down to the screen's bottom.
//
// Who calls it: the tuning values (GameplaySceneTesterSetting) on the gameplay
// scene's first frame, with CatScreenPercentage. The scene makes one with Create().
#include "chart/screen_percentage_position.h"
#include "platform/engine/component.h"

namespace mivo {

class GameObject;
class SpriteMask;
class World;

class TailSpriteMaskScaleWithScreen : public Component, public IScreenPercentagePosition {
public:
    static constexpr const char* kObjectName = "Long Note Tail Mask";
    // Size of the mask sprite before scaling, world units.
    static constexpr float kMaskSpriteSize = 1.0f;
    static constexpr float kMargin = 1.5f;

    // Set by Create (or the scene).
    SpriteMask* maskRenderer = nullptr;

    // A mask object acting on the "Notes" layer, with its top edge as pivot. Build it
    // with the scene, before the tuning values' first frame places it.
    static TailSpriteMaskScaleWithScreen& Create(World& world, GameObject* parent = nullptr);

    // p = the world point of (screen width, screen height x percentage), q = the
    // world point of the bottom-left corner: the mask goes to p's height (keeping
    // its x) with scale ((p.x - q.x) / w x 1.5, (p.y - q.y) / k x 1.5), w x k the
    // mask sprite's size. Without a camera: one Warning, nothing moves.
    void SetPosition(float catScreenPercentage) override;
};

}  // namespace mivo
