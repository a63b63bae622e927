#pragma once
// Keeps an object at a point of the main camera's view, so what is drawn for the
// edges of a 9:16 screen stays at the edges of a taller or wider one: `anchor`
// is the point of the view (0..1 from its bottom-left), `offset` world units from
// it. With `fill` set, a sprite of the object is stretched to cover the whole
// view (its pivot at the centre), with `margin` world units spare on each side;
// with `followView` off only the stretch applies and the object stays where its
// own placement puts it (the sync bar keeps to the cats' line). With `fillFrom`
// set, the fill covers the view's width from that point's height up to the
// view's top only (the sky above the table: what the table hides is not drawn,
// which the software renderer would pay for every frame).
// Follows the view every late frame (the camera changes with the screen).

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace mivo {

class SpriteRenderer;
class Transform;

class CameraViewAnchor : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    bool followView = true;
    // Stretches this sprite over the view (null: none).
    SpriteRenderer* fill = nullptr;
    float margin = 0.05f;
    // Stretches `fill` over the view's width only (height kept).
    bool fillWidthOnly = false;
    const Transform* fillFrom = nullptr;

    // Where the object goes for a view.
    static Vec2 PointOf(const Rect& view, Vec2 anchor, Vec2 offset);

protected:
    void LateUpdate() override;
};

}  // namespace mivo
