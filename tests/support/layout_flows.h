/*
 * Takes readings of the field at three window shapes during one autoplayed song and compares the
 * two later ones with the first. FlowResizeMidSong drives the game and sets the order: the 9:16
 * reading comes first, as it is the baseline for both resizes. SeeFieldLayout makes each reading
 * from the scene's objects, found by name or tag, and ScreenIs tells when a requested size has
 * reached the engine's input.
 */
#pragma once
// The window resized while a song plays, run on both backends (headless in
// tests/e2e, the window under Xvfb in tests/window): the field is placed again
// for each new shape (camera, lanes, shelves, cats and sync line, floor) and
// the song goes on to its end with every note eaten and no life lost.
#include <gtest/gtest.h>

#include "cats/cat_movement.h"
#include "core/game_system.h"
#include "notefield/eatable_generator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/play_flows.h"

namespace mivo::test_support {

// What the field looks like from the scene's objects, world units.
struct FieldLayoutSeen {
    // Half the view's height, as an orthographic size is. A value that could not be read stays 0,
    // here and in the fields below.
    float cameraHalfHeight = 0;
    float viewWidth = 0;
    // A plain factor copied from the game's class-wide state, not a length.
    float ratioScale = 0;
    float leftShelfX = 0;
    float laneOneX = 0;
    float leftCatLeftLimit = 0;
    float catMouthMinusSyncLine = 0;
    float floorTopMinusShelfFoot = 0;
};

// A missing object fails an EXPECT, not an ASSERT, because gtest's fatal assertions need a
// function that returns void. The early return then leaves the object fields at 0.
inline FieldLayoutSeen SeeFieldLayout(GameDriver& game) {
    FieldLayoutSeen seen;
    World& world = game.GetEngine().GetWorld();
    const ScreenSize screen = game.GetEngine().GetInput().Screen();
    if (const Camera* camera = Camera::Main(world)) {
        seen.cameraHalfHeight = camera->orthographicSize;
        seen.viewWidth = camera->WorldWidth(screen);
    }
    seen.ratioScale = GameSystem::ratioScale;
    const GameObject* shelf = world.FindByName("LeftShelf");
    const GameObject* foot = world.FindByName("ShelfFoot");
    const GameObject* cat = world.FindByName("LeftCat");
    const GameObject* bar = world.FindWithTag("SyncBar");
    const GameObject* floor = world.FindByName("Floor");
    EXPECT_TRUE(shelf && foot && cat && bar && floor) << "the field's objects are there";
    if (!shelf || !foot || !cat || !bar || !floor) return seen;
    seen.leftShelfX = shelf->GetTransform().Position().x;
    if (EatableGenerator* generator = EatableGenerator::Instance()) {
        generator->LaneX(EatableGenerator::LaneType::One, seen.laneOneX);
    }
    if (const CatMovement* movement = cat->GetComponent<CatMovement>()) seen.leftCatLeftLimit = movement->LeftLimit();
    seen.catMouthMinusSyncLine = cat->GetTransform().Position().y - bar->GetTransform().Position().y;
    if (const SpriteRenderer* picture = floor->GetComponent<SpriteRenderer>()) {
        // Takes the picture's position as its bottom edge, so adding the full sprite height gives
        // the top.
        const float top = picture->GetTransform().Position().y + picture->sprite.size.y;
        seen.floorTopMinusShelfFoot = top - foot->GetTransform().Position().y;
    }
    return seen;
}

inline bool ScreenIs(GameDriver& game, int width, int height) {
    const ScreenSize screen = game.GetEngine().GetInput().Screen();
    return screen.width == width && screen.height == height;
}

inline void FlowResizeMidSong(GameDriver& game) {
    constexpr float kEps = 2e-3f;
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    // 2.2 s lies between the first note at 2.0 s and the second at 2.6 s, so the resizes come with
    // notes still to eat.
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 2.2; }, kSongWithin)) << "the first note is eaten";
    const FieldLayoutSeen portrait = SeeFieldLayout(game);
    // A view 10 units wide at 9:16 is 10 * 16 / 9 = 17.7778 high; half of that is 8.8889.
    EXPECT_NEAR(portrait.cameraHalfHeight, 8.8889f, kEps) << "9:16 as designed";
    EXPECT_NEAR(portrait.ratioScale, 1.0f, kEps);

    // Wider, 3:4: the height stays, the lanes, limits and shelves move 1/3 outwards.
    game.Resize(720, 960);
    ASSERT_TRUE(game.RunUntil([&] { return ScreenIs(game, 720, 960); }, kStartWithin));
    // The input may report the new size before the objects have moved, so a few frames pass before
    // the reading.
    game.RunFor(0.1);
    const FieldLayoutSeen wide = SeeFieldLayout(game);
    EXPECT_NEAR(wide.cameraHalfHeight, 8.8889f, kEps);
    // 17.7778 * 720 / 960 = 13.3333 wide, and the factor is 0.75 / 0.5625 = 4 / 3. The left
    // positions below are subtracted from the portrait ones, so a move outwards, to a smaller x,
    // comes out positive.
    EXPECT_NEAR(wide.viewWidth, 13.3333f, kEps);
    EXPECT_NEAR(wide.ratioScale, 4.0f / 3.0f, kEps);
    EXPECT_NEAR(portrait.leftShelfX - wide.leftShelfX, 1.0f / 3.0f, kEps);
    EXPECT_NEAR(portrait.laneOneX - wide.laneOneX, 1.0f / 3.0f, kEps);
    EXPECT_NEAR(portrait.leftCatLeftLimit - wide.leftCatLeftLimit, 1.0f / 3.0f, kEps);
    EXPECT_NEAR(wide.catMouthMinusSyncLine, portrait.catMouthMinusSyncLine, kEps) << "the mouths stay on the line";
    EXPECT_NEAR(wide.floorTopMinusShelfFoot, 0.0f, kEps) << "the table meets the shelves";

    // Taller, 9:19.5: the width of 9:16 stays, the shelves go back.
    game.Resize(540, 1170);
    ASSERT_TRUE(game.RunUntil([&] { return ScreenIs(game, 540, 1170); }, kStartWithin));
    game.RunFor(0.1);
    const FieldLayoutSeen tall = SeeFieldLayout(game);
    // 10 * 1170 / 540 = 21.6667 high, half of it 10.8333. The factor is expected to stay at 1, not
    // to shrink with the narrower shape to 0.4615 / 0.5625 = 0.82.
    EXPECT_NEAR(tall.cameraHalfHeight, 10.8333f, kEps);
    EXPECT_NEAR(tall.viewWidth, 10.0f, kEps);
    EXPECT_NEAR(tall.ratioScale, 1.0f, kEps);
    EXPECT_NEAR(tall.leftShelfX, portrait.leftShelfX, kEps);
    EXPECT_NEAR(tall.laneOneX, portrait.laneOneX, kEps);
    EXPECT_NEAR(tall.catMouthMinusSyncLine, portrait.catMouthMinusSyncLine, kEps);
    EXPECT_NEAR(tall.floorTopMinusShelfFoot, 0.0f, kEps);

    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    // The keys go down after the last note but before the song ends, so both sides are already
    // held when the state turns to Complete.
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.Lives(), 3) << "no note lost to the resizes";
    EXPECT_EQ(game.Score(), FlowSongAssets::kNoteCount) << "every note eaten";
    ReleaseBoth(game);
}

}  // namespace mivo::test_support
