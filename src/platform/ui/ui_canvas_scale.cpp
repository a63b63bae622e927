/*
 * Fits the reference area to a screen by the tighter side, then expresses the whole screen in the
 * resulting units.
 */
#include "platform/ui/ui_canvas_scale.h"

#include <algorithm>

namespace mivo {

UiCanvasScale UiCanvasScale::For(ScreenSize screen, Vec2 reference) {
    UiCanvasScale s;
    // At least one pixel, so the scale divided by below is not zero.
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    const float refW = reference.x > 0 ? reference.x : kReference.x;
    const float refH = reference.y > 0 ? reference.y : kReference.y;
    s.pixelsPerUnit = std::min(w / refW, h / refH);
    s.canvasSize = {w / s.pixelsPerUnit, h / s.pixelsPerUnit};
    return s;
}

}  // namespace mivo
