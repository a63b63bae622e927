#pragma once
// The soft stripes behind the six lanes: each stripe stands on its lane's x as
// the note generator places the lanes (they spread on wide screens) and reaches
// over the whole height of the view; the floor is drawn over their feet.

#include <array>

#include "platform/engine/component.h"

namespace mivo {

class SpriteRenderer;

class LaneGuides : public Component {
public:
    static constexpr int kLaneCount = 6;
    // Set by the scene, left to right.
    std::array<SpriteRenderer*, kLaneCount> stripes{};

protected:
    void LateUpdate() override;
};

}  // namespace mivo
