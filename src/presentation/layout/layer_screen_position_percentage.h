#pragma once
// The floor layer: a picture stretched across the whole view, from the bottom of
// the screen up to the foot of the shelf (the object tagged "Shelf" with its
// ShelfUnderPosition), so the floor meets the shelves on any screen.
//
// Placed on its first frame, even before a fraction is given, and tried every
// frame until a shelf is found. SetPosition (the tuning values, the relayout
// after a resize) stores the fraction and has the floor placed again on the next
// frame, after the shelves have moved. Late in the frame, so the shelves' moves
// of the same frame are seen.

#include "chart/screen_percentage_position.h"
#include "platform/engine/component.h"

namespace mivo {

class ShelfUnderPosition;
class SpriteRenderer;

class LayerScreenPositonPercentage : public Component, public IScreenPercentagePosition {
public:
    // Set by the scene: the picture to stretch (its pivot is set to its bottom centre).
    SpriteRenderer* imageRect = nullptr;

    float catScreenPercentage = 0;
    bool percentageLoaded = false;
    bool positionSet = false;
    // Fraction of the screen height the floor reaches up to, once placed.
    float FloorTopFraction() const { return m_floorTop; }

    void SetPosition(float catScreenPercentage) override;

protected:
    void LateUpdate() override;

private:
    void TryPlace();

    ShelfUnderPosition* shelfPosition = nullptr;
    float m_floorTop = 0;
    bool m_reportedNoShelf = false;
};

}  // namespace mivo
