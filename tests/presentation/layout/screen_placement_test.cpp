/*
 * Checks where the two shelves, the seated cats and the floor end up on screens of different
 * shapes. The shelf formula is tested alone first; the other tests build the scenery with a camera
 * and two cats, hand a fraction of the screen height to the placed objects and compare world
 * positions with values worked out by hand. Order matters: Build comes before PlaceAll, and a
 * Frame has to run before the floor is read, because the floor takes its top from shelves that
 * have already moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/screen_percentage_position.h"
#include "layout_fixture.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite_renderer.h"
#include "presentation/layout/cat_screen_percentage.h"
#include "presentation/layout/field_scenery.h"
#include "presentation/layout/layer_screen_position_percentage.h"
#include "presentation/layout/shelf.h"
#include "presentation/layout/shelf_under_position.h"

namespace mivo {
namespace {

using layout_test::kEps;
using layout_test::LayoutTest;

struct ShelfCase {
    const char* what;
    float ratioScale;
    bool isLeft;
    float x;
};

TEST(CatScreenPercentageShelf, MovesOutwardsByRatioScaleMinusOneOnlyOnWiderScreens) {
    // The shift is ratioScale - 1 world units, away from the middle: 3:4 gives 0.75 / 0.5625 =
    // 1.3333, so 2.5 becomes 2.8333, and 1:1 gives 1.7778, so 2.5 becomes 3.2778.
    const std::vector<ShelfCase> cases = {
        {"9:16 leaves the left shelf", 1.0f, true, -2.5f},
        {"9:16 leaves the right shelf", 1.0f, false, 2.5f},
        {"3:4 moves the left shelf out", 0.75f / 0.5625f, true, -2.8333f},
        {"3:4 moves the right shelf out", 0.75f / 0.5625f, false, 2.8333f},
        {"1:1 moves it further", 1.0f / 0.5625f, true, -3.2778f},
    };
    for (const ShelfCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 p = CatScreenPercentage::ShelfPositionFor(c.isLeft ? -2.5f : 2.5f, c.ratioScale, c.isLeft, -3.85f);
        EXPECT_NEAR(p.x, c.x, kEps);
        EXPECT_FLOAT_EQ(p.y, -3.85f) << "the shelf's top at the cat's table contact";
    }
}

// The play field's scenery with both cats seated on their shelves, on a screen.
class ScreenPlacement : public LayoutTest {
protected:
    void Build(ScreenSize screen) {
        MakeCamera(screen);
        scenery = BuildFieldScenery(GetWorld());
        for (bool isLeft : {true, false}) {
            GameObject& cat = GetWorld().CreateObject(isLeft ? "LeftCat" : "RightCat");
            // This is the design's place for 0.4 on 9:16, so on that screen the cats already stand
            // right before PlaceAll is called.
            cat.GetTransform().SetPosition({isLeft ? -2.5f : 2.5f, -3.0f});
            SeatCat(cat, isLeft ? *scenery.leftShelf : *scenery.rightShelf, isLeft);
            (isLeft ? leftCat : rightCat) = &cat;
        }
    }
    // What the tuning values do on the scene's first frame.
    void PlaceAll(float fraction) {
        // The lookup goes by interface, so whatever implements it gets the same fraction and a new
        // kind of placed object joins without a change here.
        for (IScreenPercentagePosition* object : GetWorld().FindObjectsOfType<IScreenPercentagePosition>()) {
            object->SetPosition(fraction);
        }
    }
    float FootY(const Shelf& shelf) const {
        return shelf.GetGameObject().GetComponent<ShelfUnderPosition>()->GetShelfContactPoint().y;
    }

    FieldScenery scenery;
    GameObject* leftCat = nullptr;
    GameObject* rightCat = nullptr;
};

struct PlacementCase {
    // Becomes part of the gtest test name, so it may hold no spaces or punctuation, unlike the
    // free text of ShelfCase.
    const char* name;
    ScreenSize screen;
    float fraction;
    float mouthY;  // by hand: camera y - half height + fraction x height, + the design's offset
    float shelfX;  // the left shelf
};

// The design: mouth at -3 on 9:16 at 0.4, so the offset is -3 - (-1.1 - 8.889 + 7.111) = -0.1222.
const PlacementCase kPlacements[] = {
    {"NineBySixteenAsDesigned", {1080, 1920}, 0.4f, -3.0f, -2.5f},
    {"NineBySixteenLower", {1080, 1920}, 0.3f, -4.7778f, -2.5f},
    // 9:19.5: -1.1 - 10.833 + 0.4 x 21.667 - 0.1222; narrower, so no shelf moves.
    {"TallPhone", {1080, 2340}, 0.4f, -3.3889f, -2.5f},
    {"Tablet", {1536, 2048}, 0.4f, -3.0f, -2.8333f},
    {"SquareHigher", {1080, 1080}, 0.5f, -1.2222f, -3.2778f},
};

class ScreenPlacementTable : public ScreenPlacement, public testing::WithParamInterface<PlacementCase> {};

// Wider screens keep the view 17.778 high and gain width, so the tablet's mouth stays at -3 while
// its shelf moves out. The tall phone keeps the width of 10 and gains height, so there the mouth
// moves and the shelf does not.
TEST_P(ScreenPlacementTable, CatsShelvesAndFloorFollowTheCatsHeight) {
    const PlacementCase& c = GetParam();
    Build(c.screen);
    PlaceAll(c.fraction);
    Frame();  // the floor is placed late in the frame, after the shelves

    EXPECT_NEAR(leftCat->GetTransform().Position().y, c.mouthY, kEps);
    EXPECT_NEAR(rightCat->GetTransform().Position().y, c.mouthY, kEps);
    EXPECT_NEAR(leftCat->GetTransform().Position().x, -2.5f, kEps) << "the cat's x is its steering's";
    const Vec2 leftShelf = scenery.leftShelf->GetTransform().Position();
    const Vec2 rightShelf = scenery.rightShelf->GetTransform().Position();
    EXPECT_NEAR(leftShelf.x, c.shelfX, kEps);
    EXPECT_NEAR(rightShelf.x, -c.shelfX, kEps);
    EXPECT_NEAR(leftShelf.y, c.mouthY - 0.85f, kEps) << "under the cat's feet";

    const SpriteRenderer& floor = *scenery.floor->imageRect;
    const Rect view = camera->ViewRect(c.screen);
    EXPECT_NEAR(floor.GetTransform().Position().y, view.Bottom(), kEps) << "from the screen's bottom";
    // The floor's position is its lower edge, so the sprite's height alone has to reach from the
    // view's bottom to the shelf's foot.
    EXPECT_NEAR(view.Bottom() + floor.sprite.size.y, FootY(*scenery.leftShelf), kEps) << "up to the shelf's foot";
    EXPECT_NEAR(floor.sprite.size.x, view.width, kEps) << "across the whole view";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPlacementTable, testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// With no PlaceAll the floor still fits itself under the shelves in its first frame. The two flags
// differ here: positionSet says it was placed, percentageLoaded that it was given a fraction.
TEST_F(ScreenPlacement, TheFloorIsPlacedOnItsFirstFrameBeforeAnyFraction) {
    Build({1080, 1920});
    EXPECT_FALSE(scenery.floor->positionSet);
    Frame();
    EXPECT_TRUE(scenery.floor->positionSet);
    EXPECT_FALSE(scenery.floor->percentageLoaded);
    const float foot = FootY(*scenery.leftShelf);
    const Rect view = camera->ViewRect({1080, 1920});
    EXPECT_NEAR(scenery.floor->FloorTopFraction(), (foot - view.Bottom()) / view.height, kEps);
}

// The cats start at the place of 0.4. Going to 0.3 lowers them by 0.1 x 17.778 = 1.7778 units, and
// the floor's top goes down by the same 0.1 of the view.
TEST_F(ScreenPlacement, AFractionGivenLaterPlacesTheFloorAgainUnderTheMovedShelves) {
    Build({1080, 1920});
    Frame();
    const float before = scenery.floor->FloorTopFraction();
    PlaceAll(0.3f);
    Frame();
    EXPECT_TRUE(scenery.floor->percentageLoaded);
    EXPECT_NEAR(scenery.floor->catScreenPercentage, 0.3f, kEps);
    EXPECT_NEAR(before - scenery.floor->FloorTopFraction(), 0.1f, kEps) << "down with the cats";
}

// Each placement must start from the first x, -2.5 - 0.3333 = -2.8333; starting from the current x
// would give -3.1667 on the second call.
TEST_F(ScreenPlacement, ShelvesKeepTheirFirstXThroughEveryPlacement) {
    Build({1536, 2048});
    PlaceAll(0.4f);
    PlaceAll(0.4f);
    EXPECT_NEAR(scenery.leftShelf->GetTransform().Position().x, -2.8333f, kEps) << "not moved out twice";
    Resize({1080, 1920});
    PlaceAll(0.4f);
    EXPECT_NEAR(scenery.leftShelf->GetTransform().Position().x, -2.5f, kEps) << "back after a resize";
}

TEST_F(ScreenPlacement, ShelfHighlightsStartHiddenAndFollowSetActive) {
    Build({1080, 1920});
    Shelf& shelf = *scenery.leftShelf;
    EXPECT_FALSE(shelf.IsHighlighted());
    shelf.SetActive(true);
    EXPECT_TRUE(shelf.IsHighlighted());
    EXPECT_FALSE(scenery.rightShelf->IsHighlighted());
    shelf.SetActive(false);
    EXPECT_FALSE(shelf.IsHighlighted());
}

}  // namespace
}  // namespace mivo
