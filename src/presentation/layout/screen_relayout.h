#pragma once
// Places the whole field again when the screen changes size (a window resized
// or turned, a phone rotated), in the order the pieces depend on each other:
//   1. the world camera's aspect rule (CameraAspect)
//   2. the app's screen factors (GameSystem ratioScale, canvasScale)
//   3. every screen-proportional object at CatHeightPercentage: cats, shelves,
//      sync line, floor, tail mask (the tuning values' placement)
//   4. the note lanes and the notes on the field (EatableGenerator::RefreshLanes)
//   5. the cats' steering limits (CatMovement::RefreshLimits)
//   6. the shared layout update (ResponsiveLayout)
// The size the scene was built for is the first one measured: the scene's own
// first frame places everything for it, so nothing happens then.
// Checked early in every frame; one line at Debug names the new size.

#include "platform/engine/component.h"
#include "platform/input/input.h"

namespace mivo {

class ScreenRelayout : public Component {
public:
    // How many times the field was placed again (tests, the trace).
    int RelayoutCount() const { return m_count; }
    // Places everything again now, for the screen as it is.
    void Relayout();

protected:
    void Awake() override;
    void Update() override;

private:
    ScreenSize m_measured{0, 0};
    int m_count = 0;
};

}  // namespace mivo
