/*
 * Checks how the wedding setting changes the field's look, and how the home menu's areas follow
 * objects in the world. Build makes the scenery and registers a move for the HUD, the frames that
 * follow carry the wedding object past the moment when it reads the setting, and Seen gathers the
 * result for comparison. The setting therefore has to be written before those frames run. The home
 * layout test needs no frames: one static update reaches the enabled component, which turns world
 * heights into anchors.
 */
#include "presentation/layout/wedding_theme_setting.h"

#include <gtest/gtest.h>

#include <vector>

#include "layout_fixture.h"
#include "platform/engine/transform.h"
#include "platform/ui/ui_node.h"
#include "presentation/layout/field_scenery.h"
#include "presentation/layout/layer_screen_position_percentage.h"
#include "presentation/layout/responsive_layout_home.h"
#include "presentation/layout/shelf.h"

namespace mivo {
namespace {

using layout_test::LayoutTest;

class WeddingTheme : public LayoutTest {
protected:
    // The HUD starts at its ordinary height, -0.64, and gets -1.35 as its wedding height; the rows
    // of the first test expect these same two numbers.
    void Build() {
        MakeCamera({1080, 1920});
        scenery = BuildFieldScenery(GetWorld());
        hud = &GetWorld().CreateObject("Hud").GetTransform();
        hud->SetLocalPosition({-4.3f, -0.64f});
        AddWeddingMoves(*scenery.wedding, {{hud, {-4.3f, -1.35f}}});
    }
    void RunSeconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number loses none: 0.05 s gives 3 frames and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Seen and the test rows fill this by position, so the field order must match both; swapped
    // bools would still compile.
    struct Look {
        bool garland, balloons, weddingFloor, lace, moon, floor;
        float hudY;
    };
    Look Seen() const {
        // Lace counts as shown only when both shelves have it.
        const bool laceOn = scenery.leftShelfLace->ActiveSelf() && scenery.rightShelfLace->ActiveSelf();
        return {scenery.garland->ActiveSelf(),
                scenery.balloons->ActiveSelf(),
                scenery.weddingFloor->GetGameObject().ActiveSelf(),
                laceOn,
                scenery.moon->ActiveSelf(),
                scenery.floor->GetGameObject().ActiveSelf(),
                hud->LocalPosition().y};
    }

    FieldScenery scenery;
    Transform* hud = nullptr;
};

TEST_F(WeddingTheme, TheSettingIsReadATenthOfASecondInAndSwapsTheLook) {
    struct Row {
        int setting;
        Look look;
    };
    const std::vector<Row> rows = {
        {0, {false, false, false, false, true, true, -0.64f}},
        {1, {true, true, true, true, false, false, -1.35f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("WeddingTheme " + std::to_string(row.setting));
        RestartEngine();
        SettingManager::SetInt(SettingName::WeddingTheme, row.setting);
        Build();
        // Three frames end before the setting is read; the six after them bring the total to 0.15
        // s, just past it.
        RunSeconds(0.05);
        EXPECT_FALSE(Seen().garland) << "nothing changes before 0.1 s";
        EXPECT_TRUE(Seen().moon);
        RunSeconds(0.1);
        const Look seen = Seen();
        EXPECT_EQ(seen.garland, row.look.garland);
        EXPECT_EQ(seen.balloons, row.look.balloons);
        EXPECT_EQ(seen.weddingFloor, row.look.weddingFloor);
        EXPECT_EQ(seen.lace, row.look.lace);
        EXPECT_EQ(seen.moon, row.look.moon);
        EXPECT_EQ(seen.floor, row.look.floor);
        EXPECT_FLOAT_EQ(seen.hudY, row.look.hudY);
        EXPECT_EQ(scenery.wedding->IsWedding(), row.setting != 0);
    }
}

TEST_F(WeddingTheme, TheWeddingFloorIsPlacedWhenItShows) {
    SettingManager::SetInt(SettingName::WeddingTheme, 1);
    Build();
    RunSeconds(0.2);
    EXPECT_TRUE(scenery.weddingFloor->positionSet);
    EXPECT_NEAR(scenery.weddingFloor->FloorTopFraction(), scenery.floor->FloorTopFraction(), 1e-4f)
        << "the same table edge as the plain floor";
}

// Showing the decorations again must go by the night's look, not simply switch them on, so the
// same hide and show is run under both settings.
TEST_F(WeddingTheme, TheShopHidesTheDecorationsOnlyOnTheWeddingNight) {
    for (const int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        RestartEngine();
        SettingManager::SetInt(SettingName::WeddingTheme, setting);
        Build();
        RunSeconds(0.2);
        scenery.wedding->ShowDecorations(false);
        EXPECT_FALSE(scenery.garland->ActiveSelf());
        scenery.wedding->ShowDecorations(true);
        EXPECT_EQ(scenery.garland->ActiveSelf(), setting == 1) << "an ordinary night shows no garland";
    }
}

// Apply is called directly, with no frame and no setting. The extra transform makes the list of
// things to move longer than the positions for them: the HUD, which has its position, must still
// move, and the extra one must stay at 0.
TEST_F(WeddingTheme, MismatchedPositionListsMoveWhatTheyCanAndWarn) {
    Build();
    Transform& extra = GetWorld().CreateObject("Extra").GetTransform();
    scenery.wedding->positionChanged.push_back(&extra);  // no positions for it
    scenery.wedding->Apply(true);
    EXPECT_FLOAT_EQ(hud->LocalPosition().y, -1.35f);
    EXPECT_FLOAT_EQ(extra.LocalPosition().y, 0.0f);
}

class HomeLayout : public LayoutTest {};

TEST_F(HomeLayout, TheSharedUpdatePinsTheMenuAreasToTheCatAndTheBubble) {
    MakeCamera({1080, 2340});
    GameObject& cat = GetWorld().CreateObject("catTop");
    // The view is 21.667 high around -1.1, so the cat sits at 0.5 of it and the bubble, 5.4167
    // higher, at 0.75.
    cat.GetTransform().SetPosition({0, -1.1f});  // the middle of the screen
    GameObject& bubble = GetWorld().CreateObject("bubbleTop");
    bubble.GetTransform().SetPosition({0, -1.1f + 10.8333f / 2});  // three quarters up
    UiNode mid, top;
    mid.rect.anchoredPosition = {12, 34};
    auto& home = GetWorld().CreateObject("Home").AddComponent<ResponsiveLayoutHome>();
    home.catTop = &cat.GetTransform();
    home.bubbleTop = &bubble.GetTransform();
    home.midArea = &mid;
    home.topArea = &top;

    ResponsiveLayout::UpdateLayout();
    EXPECT_NEAR(mid.rect.anchorMin.y, 0.5f, 1e-3f);
    EXPECT_NEAR(mid.rect.anchorMax.y, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(mid.rect.anchoredPosition.x, 12) << "x kept";
    EXPECT_FLOAT_EQ(mid.rect.anchoredPosition.y, 0);
    EXPECT_NEAR(top.rect.anchorMin.y, 0.75f, 1e-3f);

    home.SetEnabled(false);
    // At y 5 the cat would give (5 + 1.1 + 10.833) / 21.667 = 0.78, so an anchor still at 0.5
    // shows the update passed the component over.
    cat.GetTransform().SetPosition({0, 5});
    ResponsiveLayout::UpdateLayout();
    EXPECT_NEAR(mid.rect.anchorMin.y, 0.5f, 1e-3f) << "not heard while disabled";
}

}  // namespace
}  // namespace mivo
