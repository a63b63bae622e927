#pragma once
// Builds the scenery of the play field into a World, laid out for a 9:16 screen
// at the default cats' height and placed for any other screen by the layout
// components:
//
//   "Sky"            the sky with the glow behind the cats at its foot, across the
//                    view from the shelves' feet to its top (CameraViewAnchor)
//   "Moon"           at the view's top-right corner; hidden on the wedding night
//   "LaneGuides"     six stripes on the note lanes above the table (LaneGuides)
//   "LeftShelf", "RightShelf"
//                    tag "Shelf": Shelf (child "Outline", the highlight),
//                    ShelfUnderPosition (child "ShelfFoot"), the board, and the
//                    wedding lace (child "WeddingLace")
//   "Floor"          the table, from the screen's bottom to the shelves' feet
//                    (LayerScreenPositonPercentage); "WeddingFloor" the same in
//                    white lace for the wedding night
//   "WeddingGarland", "WeddingBalloons"   the wedding decorations at the top
//   "WeddingThemeSetting"  swaps the looks (WeddingThemeSetting)
//   "ScreenRelayout" places everything again when the screen changes size
//
// Every picture is on the sorting layer "Background", under the notes and cats.
// Who calls it: the gameplay scene builder, once per load, before the cats; then
// SeatCat for each cat once it is built.

#include <vector>

#include "platform/engine/math.h"

namespace mivo {

class DefaultScreenPositionPercentage;
class CatScreenPercentage;
class GameObject;
class LaneGuides;
class LayerScreenPositonPercentage;
class ScreenRelayout;
class Shelf;
class Transform;
class WeddingThemeSetting;
class World;

// World units of the 9:16 design.
struct FieldSceneryLayout {
    float cameraY = -1.1f;
    // The cats' height the design is drawn for (the default of CatHeightPercentage).
    // A constant: the remote configuration may change the setting's default.
    float designFraction = 0.4f;
    float catMouthY = -3.0f;
    // Below the mouth: where the cat sits on its shelf (its art's feet).
    float catSeatBelowMouth = 0.85f;
    float shelfX = 2.5f;
    Vec2 shelfSize{2.4f, 0.48f};
};

struct FieldScenery {
    GameObject* sky = nullptr;
    GameObject* moon = nullptr;
    LaneGuides* laneGuides = nullptr;
    Shelf* leftShelf = nullptr;
    Shelf* rightShelf = nullptr;
    GameObject* leftShelfLace = nullptr;
    GameObject* rightShelfLace = nullptr;
    LayerScreenPositonPercentage* floor = nullptr;
    LayerScreenPositonPercentage* weddingFloor = nullptr;
    GameObject* garland = nullptr;
    GameObject* balloons = nullptr;
    WeddingThemeSetting* wedding = nullptr;
    ScreenRelayout* relayout = nullptr;
};

FieldScenery BuildFieldScenery(World& world, const FieldSceneryLayout& layout = {});

// The cat `cat` (its root: y = 0 is its mouth) sits on `shelf`: it gets its table
// contact point and its CatScreenPercentage.
CatScreenPercentage& SeatCat(GameObject& cat, Shelf& shelf, bool isLeft, const FieldSceneryLayout& layout = {});

// `object` keeps to the cats' line: at `designedY` on the 9:16 design, the same
// distance from the line on any screen and at any cats' height.
DefaultScreenPositionPercentage& FollowCatsLine(GameObject& object, float designedY,
                                                const FieldSceneryLayout& layout = {});

// The wedding night moves these (the HUD under the garland): local positions.
struct WeddingMove {
    Transform* transform;
    Vec2 wedding;
};
void AddWeddingMoves(WeddingThemeSetting& wedding, const std::vector<WeddingMove>& moves);

}  // namespace mivo
