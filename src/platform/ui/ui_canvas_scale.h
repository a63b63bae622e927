#pragma once
// How a canvas laid out for the portrait reference screen (1080 x 1920 canvas
// units) covers a game screen of any shape.
//
// Rule: pixels per canvas unit = min(width / 1080, height / 1920). The whole
// reference area always fits on the screen and keeps its proportions; the longer
// side of a screen that is not 9:16 gets MORE canvas units, not a cut:
//   540 x 960   (9:16)   -> 0.5 px/unit, canvas 1080 x 1920
//   540 x 1170  (9:19.5) -> 0.5 px/unit, canvas 1080 x 2340 (taller)
//   720 x 960   (3:4)    -> 0.5 px/unit, canvas 1440 x 1920 (wider)
// Elements anchored to an edge follow that edge; stretched ones grow with it;
// elements pinned to the middle keep their size and place relative to it.
// (The reverse factor, canvas units per pixel, is 1 / pixelsPerUnit.)

#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace mivo {

struct UiCanvasScale {
    static constexpr Vec2 kReference{1080, 1920};

    float pixelsPerUnit = 1;
    Vec2 canvasSize = kReference;  // canvas units covering the whole screen

    static UiCanvasScale For(ScreenSize screen, Vec2 reference = kReference);

    // Screen pixels (origin bottom-left, as Input gives them) to canvas units and back.
    Vec2 ToCanvas(Vec2 screenPixels) const { return screenPixels / pixelsPerUnit; }
    Vec2 ToScreen(Vec2 canvasUnits) const { return canvasUnits * pixelsPerUnit; }
    Rect ToScreen(const Rect& r) const {
        return {r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
    }
};

}  // namespace mivo
