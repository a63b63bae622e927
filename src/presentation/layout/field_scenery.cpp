/*
 * Assembles the objects of the play field and wires their components together by pointer; the
 * positions given here are those of the design, and the layout components move them later.
 * BuildFieldScenery makes the shelves early because the sky and the lane guides take the left
 * shelf's foot as their lower end, and it fills the wedding lists last, once the objects in them
 * exist. SeatCat and FollowCatsLine compute offsets from the same inputs as the shelves, so a
 * caller must pass them the same FieldSceneryLayout or the pieces no longer line up.
 */
#include "presentation/layout/field_scenery.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/layout/camera_fit.h"
#include "presentation/layout/camera_view_anchor.h"
#include "presentation/layout/cat_screen_percentage.h"
#include "presentation/layout/default_screen_position_percentage.h"
#include "presentation/layout/lane_guides.h"
#include "presentation/layout/layer_screen_position_percentage.h"
#include "presentation/layout/screen_relayout.h"
#include "presentation/layout/shelf.h"
#include "presentation/layout/shelf_under_position.h"
#include "presentation/layout/wedding_theme_setting.h"

namespace mivo {
namespace {

constexpr const char* kLayer = "Background";
// Drawing order on the layer, back to front.
constexpr int kSkyOrder = -100;
constexpr int kMoonOrder = -95;
constexpr int kLaneOrder = -90;
constexpr int kFloorOrder = -50;
// BuildShelf also uses the next two values, -39 for the outline and -38 for the lace, so keep both
// below the garland's order.
constexpr int kShelfOrder = -40;
constexpr int kGarlandOrder = -30;

// The 9:16 design's pictures are 54 pixels per world unit (540 across 10 units).
constexpr float kArtPixelsPerUnit = 54.0f;

// Asks the camera's own fitting rule, so the offsets computed from it stay in step if that rule
// changes.
float DesignHalfHeight() {
    return CameraAspect::FitFor(CameraAspect::baseAspect, 60, 5).orthographicSize;
}

SpriteRenderer& Picture(GameObject& object, const std::string& picture, Vec2 size, int order,
                        Vec2 pivot = {0.5f, 0.5f}) {
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite.picture = picture;
    renderer.sprite.size = size;
    renderer.sprite.pivot = pivot;
    renderer.sortingLayer = kLayer;
    renderer.sortingOrder = order;
    return renderer;
}

GameObject& Object(World& world, const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
}

CameraViewAnchor& AnchorToView(GameObject& object, Vec2 anchor, Vec2 offset) {
    auto& pin = object.AddComponent<CameraViewAnchor>();
    pin.anchor = anchor;
    pin.offset = offset;
    return pin;
}

struct BuiltShelf {
    Shelf* shelf;
    GameObject* weddingLace;
    const Transform* foot;
};

// The root's origin is the point the cat sits on, and the children are placed relative to it. With
// the default layout seatY is -3.0 - 0.85 = -3.85, and x is -2.5 or 2.5.
BuiltShelf BuildShelf(World& world, bool isLeft, const FieldSceneryLayout& layout) {
    const float side = isLeft ? -1.0f : 1.0f;
    const float seatY = layout.catMouthY - layout.catSeatBelowMouth;
    GameObject& root = Object(world, isLeft ? "LeftShelf" : "RightShelf", {side * layout.shelfX, seatY});
    // Inactive until everything is wired: Shelf::Awake hides the outline through a pointer that is
    // null before the assignment below.
    root.SetActive(false);
    root.SetTag(ShelfUnderPosition::kShelfTag);
    // The board's top face (16 of its 64 pixels down) carries the cat; its feet
    // (60 of 64) stand on the table.
    const float pixelsPerUnit = 320.0f / layout.shelfSize.x;
    // With the default width of 2.4 there are 320 / 2.4 = 133.3 pixels per unit, so the foot is 44
    // / 133.3 = 0.33 below the seat, at y -4.18.
    const float footBelowSeat = (60.0f - 16.0f) / pixelsPerUnit;
    // The pivot, 1 - 16 / 64 = 0.75 of the height, puts the board's top face on the root's origin.
    Picture(Object(world, "Board", {0, 0}, &root), "art/field/shelf", layout.shelfSize, kShelfOrder,
            {0.5f, 1.0f - 16.0f / 64.0f});
    GameObject& outline = Object(world, "Outline", {0, -0.06f}, &root);
    // Grows the default 2.4 x 0.48 to 2.57 x 0.63, so the outline reaches past every edge of the
    // board.
    Picture(outline, "art/field/shelf_outline", layout.shelfSize * 1.07f + Vec2{0, 0.12f}, kShelfOrder + 1);
    GameObject& lace = Object(world, "WeddingLace", {0, -0.2f}, &root);
    Picture(lace, "art/field/wedding_lace", {layout.shelfSize.x, layout.shelfSize.x * 48.0f / 320.0f}, kShelfOrder + 2);
    lace.SetActive(false);

    auto& shelf = root.AddComponent<Shelf>();
    shelf.outline = &outline;
    auto& under = root.AddComponent<ShelfUnderPosition>();
    Transform& foot = Object(world, "ShelfFoot", {0, -footBelowSeat}, &root).GetTransform();
    under.shelfContactWorldPos = &foot;
    under.offset = DefaultScreenPositionPercentage::OffsetFor(seatY, layout.cameraY, DesignHalfHeight(),
                                                              layout.designFraction);
    root.SetActive(true);
    return {&shelf, &lace, &foot};
}

// The size {10, 6} is only a start: the layer sets the real size and position once it finds a
// shelf. The object is inactive until imageRect is set, because without a picture the layer cannot
// be placed.
LayerScreenPositonPercentage& BuildFloor(World& world, const std::string& name, const std::string& picture) {
    GameObject& object = world.CreateObject(name);
    object.SetActive(false);
    auto& layer = object.AddComponent<LayerScreenPositonPercentage>();
    layer.imageRect = &Picture(object, picture, {10, 6}, kFloorOrder, {0.5f, 0.0f});
    layer.imageRect->roundToTexels = true;  // large and still
    object.SetActive(true);
    return layer;
}

}  // namespace

// Only stores the offset; the object stays where it is until its SetPosition is called.
DefaultScreenPositionPercentage& FollowCatsLine(GameObject& object, float designedY, const FieldSceneryLayout& layout) {
    auto& follow = object.AddComponent<DefaultScreenPositionPercentage>();
    follow.offset =
        DefaultScreenPositionPercentage::OffsetFor(designedY, layout.cameraY, DesignHalfHeight(), layout.designFraction);
    return follow;
}

FieldScenery BuildFieldScenery(World& world, const FieldSceneryLayout& layout) {
    FieldScenery made;
    // First among the scenery: a resize is handled before anything below follows the view.
    made.relayout = &world.CreateObject("ScreenRelayout").AddComponent<ScreenRelayout>();

    // The shelves first: the sky and the lane guides reach down to their feet.
    const BuiltShelf left = BuildShelf(world, true, layout);
    const BuiltShelf right = BuildShelf(world, false, layout);
    made.leftShelf = left.shelf;
    made.rightShelf = right.shelf;
    made.leftShelfLace = left.weddingLace;
    made.rightShelfLace = right.weddingLace;

    GameObject& sky = world.CreateObject("Sky");
    auto& skyPin = AnchorToView(sky, {0.5f, 0.5f}, {0, 0});
    skyPin.fill = &Picture(sky, "art/field/sky", {10, 646.0f / kArtPixelsPerUnit}, kSkyOrder);
    skyPin.fill->roundToTexels = true;
    skyPin.fillFrom = left.foot;
    skyPin.margin = 0;
    made.sky = &sky;

    // The moon's place on the 9:16 design: 430, 150 of the 540 x 961 picture.
    const Vec2 fromTopRight{430.0f / kArtPixelsPerUnit - 10.0f, -150.0f / kArtPixelsPerUnit};
    GameObject& moon = world.CreateObject("Moon");
    // The offset is {430 / 54 - 10, -150 / 54} = {-2.04, -2.78}, measured from the corner and not
    // from the centre, so a wider view does not change the moon's distance from its edge.
    AnchorToView(moon, {1, 1}, fromTopRight);
    Picture(moon, "art/field/moon", {100.0f / kArtPixelsPerUnit, 100.0f / kArtPixelsPerUnit}, kMoonOrder);
    made.moon = &moon;
    GameObject& balloons = world.CreateObject("WeddingBalloons");
    AnchorToView(balloons, {1, 1}, fromTopRight + Vec2{0, -0.3f});
    // Can share the moon's order because the wedding theme hides the moon when it shows the
    // balloons.
    Picture(balloons, "art/field/wedding_balloons", {1.7f, 1.7f * 200.0f / 140.0f}, kMoonOrder);
    balloons.SetActive(false);
    made.balloons = &balloons;

    GameObject& lanes = world.CreateObject("LaneGuides");
    auto& guides = lanes.AddComponent<LaneGuides>();
    guides.bottom = left.foot;
    for (int i = 0; i < LaneGuides::kLaneCount; ++i) {
        // Stripe i stands for the i-th lane from the left in LaneGuides. Its width, 30 / 54 =
        // 0.56, stays as set here; LaneGuides replaces the position, pivot and height.
        GameObject& stripe = Object(world, "Lane" + std::to_string(i + 1), {0, 0}, &lanes);
        // A plain rectangle, not a picture: its ends are off screen and under the
        // table, and a filled rectangle costs the software renderer far less than
        // a stretched copy of a picture over a fifth of the screen every frame.
        SpriteRenderer& plain = Picture(stripe, "", {30.0f / kArtPixelsPerUnit, 2 * DesignHalfHeight()}, kLaneOrder);
        plain.color = Color{1, 1, 1, 0.07f};
        guides.stripes[static_cast<std::size_t>(i)] = &plain;
    }
    made.laneGuides = &guides;

    made.floor = &BuildFloor(world, "Floor", "art/field/floor");
    made.weddingFloor = &BuildFloor(world, "WeddingFloor", "art/field/wedding_floor");
    // The scenery starts in its everyday look: this floor, the garland, the balloons and the laces
    // are off until WeddingThemeSetting applies the setting.
    made.weddingFloor->GetGameObject().SetActive(false);

    GameObject& garland = world.CreateObject("WeddingGarland");
    const float garlandHeight = 150.0f / kArtPixelsPerUnit;
    // The picture's centre goes half its height, 2.78 / 2 = 1.39, below the top of the view, so
    // its upper edge meets the screen's.
    auto& garlandPin = AnchorToView(garland, {0.5f, 1}, {0, -garlandHeight / 2});
    garlandPin.fill = &Picture(garland, "art/field/wedding_garland", {10, garlandHeight}, kGarlandOrder);
    garlandPin.fillWidthOnly = true;
    garlandPin.margin = 0;
    garland.SetActive(false);
    made.garland = &garland;

    GameObject& weddingObject = world.CreateObject("WeddingThemeSetting");
    auto& wedding = weddingObject.AddComponent<WeddingThemeSetting>();
    wedding.enableOnWedding = {&garland, &balloons, &made.weddingFloor->GetGameObject(), left.weddingLace,
                               right.weddingLace};
    wedding.disableOnWedding = {&moon, &made.floor->GetGameObject()};
    made.wedding = &wedding;
    return made;
}

// The contact is a child of the cat, so it moves with the cat. The offset aims the cat's root at
// catMouthY, which leaves the contact at -3.85 in the default design, the height of the shelf's
// seat.
CatScreenPercentage& SeatCat(GameObject& cat, Shelf& shelf, bool isLeft, const FieldSceneryLayout& layout) {
    GameObject& contact = Object(cat.GetWorld(), "TableContact", {0, -layout.catSeatBelowMouth}, &cat);
    auto& seat = cat.AddComponent<CatScreenPercentage>();
    seat.tableContactWorldPos = &contact.GetTransform();
    seat.shelf = &shelf.GetTransform();
    seat.isLeft = isLeft;
    seat.offset = DefaultScreenPositionPercentage::OffsetFor(layout.catMouthY, layout.cameraY, DesignHalfHeight(),
                                                             layout.designFraction);
    return seat;
}

// Adds one entry to each of the three lists per move, and none for a null transform, so an index
// means the same object in all of them. The everyday position is the one the transform has at this
// call, so call it before the wedding look has moved the object. Nothing moves here; the next
// WeddingThemeSetting::Apply does that.
void AddWeddingMoves(WeddingThemeSetting& wedding, const std::vector<WeddingMove>& moves) {
    for (const WeddingMove& move : moves) {
        if (!move.transform) continue;
        wedding.positionChanged.push_back(move.transform);
        wedding.orginalPosition.push_back(move.transform->LocalPosition());
        wedding.weddingPosition.push_back(move.wedding);
    }
}

}  // namespace mivo
