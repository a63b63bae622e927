#pragma once
// An object placed at a fraction of the screen height: SetPosition(p) turns the
// screen point (0, p x screen pixel height) into a world point with the main
// camera, and the object's world y becomes that y + offset (x kept). Then
// OnPositionUpdated() lets a derived placement move what hangs on the object.
//
// The scene gives each object the offset that puts it where the field is drawn
// for a 9:16 screen at the default fraction (OffsetFor), so every object tied to
// the cats' line keeps its distance from it on any screen and any fraction.
//
// Who calls it: the tuning values on the gameplay scene's first frame and the
// relayout after a resize (IScreenPercentagePosition).

#include <optional>

#include "chart/screen_percentage_position.h"
#include "platform/engine/component.h"
#include "platform/input/input.h"

namespace mivo {

class Camera;

class DefaultScreenPositionPercentage : public Component, public IScreenPercentagePosition {
public:
    // World units added to the height of the screen fraction.
    float offset = 0;

    void SetPosition(float catScreenPercentage) override;

    // World y of the point at `fraction` of the screen height as `camera` sees it.
    static float FractionWorldY(const Camera& camera, ScreenSize screen, float fraction);
    // The offset that puts an object at `designedY` when a camera of half-height
    // `halfHeight` centred at `cameraY` sees the fraction `fraction`.
    static float OffsetFor(float designedY, float cameraY, float halfHeight, float fraction);

protected:
    // After the object was placed; empty here.
    virtual void OnPositionUpdated() {}
};

}  // namespace mivo
