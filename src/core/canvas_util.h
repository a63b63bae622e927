#pragma once
// The layout helper of a canvas: how screen pixels relate to the canvas units of
// the canvas' reference resolution (portrait 1080 x 1920 unless a scene says
// otherwise), for a screen of any shape.
//
//   scaleFactor = max(reference width / screen width, reference height / screen height)
//                 canvas units per screen pixel: a drag's pixels times this are canvas units;
//                 the reverse of the UI canvases' pixels per unit (ui_canvas_scale.h)
//   ratioScale  = (screen height / screen width) / (reference height / reference width)
//                 below 1 on a screen wider than the reference
//
// The larger of the two ratios is the side of the screen the reference fills
// exactly, the width on a 9:19.5 phone, the height on a 3:4 tablet, as the world
// camera keeps the field's width on the one and its height on the other: a
// canvas unit is the same share of the field on every shape, so a finger's
// travel steers a cat as far on a tall phone or a tablet as on a 9:16 screen,
// and a drag counts in the units the UI canvases lay out in. When ratioScale < 1
// every transform in affectedByRatio gets the uniform local scale ratioScale.
//
// Computed when it wakes and again whenever the screen changes size (a desktop
// window can be resized). A screen without a size (0 pixels) counts as the
// reference: both factors 1.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace mivo {

class Transform;

class CanvasUtil : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    static float ScaleFactorFor(ScreenSize screen, Vec2 reference = kReferenceResolution);
    static float RatioScaleFor(ScreenSize screen, Vec2 reference = kReferenceResolution);

    // Set in the scene, before it wakes.
    Vec2 referenceResolution = kReferenceResolution;
    std::vector<Transform*> affectedByRatio;

    float scaleFactor = 1.0f;
    float ratioScale = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh(ScreenSize screen);

    ScreenSize m_measured{0, 0};
    bool m_scaledByRatio = false;
};

}  // namespace mivo
