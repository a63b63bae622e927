#pragma once
// The soft stripes behind the six lanes: each stripe stands on its lane's x as
// the note generator places the lanes (they spread on wide screens) and reaches
// from `bottom` (the table's edge) up to the top of the view.

#include <array>

#include "platform/engine/component.h"

namespace mivo {

class SpriteRenderer;
class Transform;

class LaneGuides : public Component {
public:
    static constexpr int kLaneCount = 6;
    // Set by the scene, left to right.
    std::array<SpriteRenderer*, kLaneCount> stripes{};
    // Null: the bottom of the view.
    const Transform* bottom = nullptr;

protected:
    void LateUpdate() override;
};

}  // namespace mivo
