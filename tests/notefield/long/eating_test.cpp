// What the player sees of a long note being eaten, and what is left of it when
// the cat lets go: layers below the mouth hidden, the tail masked below the cats,
// the sour candy shortening from below, everything back on a rewind.

#include "long_note_fixture.h"
#include "notefield/last_note_hit_signifier.h"
#include "notefield/long_candy.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_mask.h"

namespace mivo::test_long {
namespace {

float Bottom(const GameObject* layer) {
    if (const auto* sprite = layer->GetComponent<SpriteRenderer>()) return sprite->WorldBounds().Bottom();
    return layer->GetTransform().Position().y;
}

// True when exactly the logic layers whose bottom is below `y` are hidden.
::testing::AssertionResult HiddenExactlyBelow(const std::vector<GameObject*>& layers, float y) {
    for (const GameObject* layer : layers) {
        const bool below = Bottom(layer) < y;
        if (layer->ActiveSelf() == below) {
            return ::testing::AssertionFailure() << layer->Name() << " (bottom " << Bottom(layer) << ") is "
                                                 << (layer->ActiveSelf() ? "shown" : "hidden") << " with the mouth at "
                                                 << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LongNoteFixture, FirstContactHidesTheLayersBelowTheMouth) {
    // The base 1.2 below the sync line: the cat reached it late.
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY - 1.2f});
    note.OnCollidingWithCat(mouth);
    const std::vector<GameObject*> logic = LogicLayers(note);
    EXPECT_TRUE(HiddenExactlyBelow(logic, kSyncY));
    EXPECT_GT(ActiveCount(logic), 0);
    EXPECT_LT(ActiveCount(logic), static_cast<int>(logic.size()));
    EXPECT_TRUE(note.IsHittingCat());
}

TEST_F(LongNoteFixture, HeldNoteLosesLayersAsTheyPassTheMouth) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY + 0.5f});
    note.OnCollidingWithCat(mouth);
    const std::vector<GameObject*> logic = LogicLayers(note);
    EXPECT_EQ(ActiveCount(logic), static_cast<int>(logic.size()));
    int shown = ActiveCount(logic);
    for (int frame = 0; frame < 40; ++frame) {
        MoveTo(note, note.GetTransform().Position().y - 0.1f);
        StepFrames(1);
        ASSERT_TRUE(HiddenExactlyBelow(logic, kSyncY)) << "frame " << frame;
        EXPECT_LE(ActiveCount(logic), shown);
        shown = ActiveCount(logic);
    }
    EXPECT_LT(shown, static_cast<int>(logic.size()));
}

TEST_F(LongNoteFixture, RewindRestoresEveryLayer) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY - 2.0f});
    note.OnCollidingWithCat(mouth);
    auto* tail = LayerNamed(note, "Tail")->GetComponent<LineRenderer>();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->maskInteraction, MaskInteraction::VisibleOutsideMask);
    ASSERT_LT(ActiveCount(note.Layers()), static_cast<int>(note.Layers().size()));

    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 2.0f);
    EXPECT_EQ(ActiveCount(note.Layers()), static_cast<int>(note.Layers().size()));
    EXPECT_EQ(tail->maskInteraction, MaskInteraction::None);
    EXPECT_FALSE(note.IsHittingCat());
    EXPECT_TRUE(log.Contains("7 Restore layers "));
}

TEST_F(LongNoteFixture, TailIsDrawnOutsideMasksFromTheFirstContact) {
    UseTheme(Tuning::ArtTheme::Candy, /*candyBase=*/true);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY + 0.5f});
    auto* tail = LayerNamed(note, "Tail")->GetComponent<LineRenderer>();
    EXPECT_EQ(tail->maskInteraction, MaskInteraction::None);
    note.OnCollidingWithCat(mouth);
    EXPECT_EQ(tail->maskInteraction, MaskInteraction::VisibleOutsideMask);
    // Stacked layers are hidden one by one instead: no mask for them.
    for (GameObject* layer : LogicLayers(note)) {
        EXPECT_EQ(layer->GetComponent<SpriteRenderer>()->maskInteraction, MaskInteraction::None);
    }
}

TEST_F(LongNoteFixture, SourCandyShortensFromBelowWhileEaten) {
    UseTheme(Tuning::ArtTheme::Candy);
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY + 0.5f});
    auto* candy = LayerNamed(note, "Sour Candy")->GetComponent<LongCandy>();
    const float top = candy->line->WorldPoints()[1].y;
    note.OnCollidingWithCat(mouth);
    EXPECT_TRUE(candy->IsHittingCat());
    for (int frame = 0; frame < 30; ++frame) {
        MoveTo(note, note.GetTransform().Position().y - 0.1f);
        StepFrames(1);
    }
    const std::vector<Vec2> points = candy->line->WorldPoints();
    // The bottom end is on the sync line, the top end moved with the note.
    EXPECT_NEAR(points[0].y, kSyncY, 1e-3f);
    EXPECT_NEAR(points[1].y, top - 3.0f, 1e-3f);

    // A rewind gives the eaten part back.
    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 2.0f);
    EXPECT_FALSE(candy->IsHittingCat());
    EXPECT_NEAR(candy->line->WorldPoints()[0].y, note.GetTransform().Position().y, 1e-3f);
}

TEST_F(LongNoteFixture, SourCandyNeverTurnsOverPastItsTop) {
    UseTheme(Tuning::ArtTheme::Candy);
    LongNote& note = MakeLongNote(0.5f, {kLaneX, kSyncY});
    auto* candy = LayerNamed(note, "Sour Candy")->GetComponent<LongCandy>();
    note.OnCollidingWithCat(mouth);
    MoveTo(note, kSyncY - 10.0f);
    StepFrames(1);
    const std::vector<Vec2> points = candy->line->WorldPoints();
    EXPECT_LE(points[0].y, points[1].y);
}

// --- Letting go --------------------------------------------------------------------------

TEST_F(LongNoteFixture, ReleaseRemovesTheRestOfTheNote) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY - 1.0f});
    int exits = 0;
    Subscription exit = note.OnCatExit.Subscribe([&] { ++exits; });
    note.OnCollidingWithCat(mouth);
    note.OnExitCollidingWithCat(mouth);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(note.GetGameObject().DestroyRequested());
    // The cat's exit for a note already on its way out does nothing more.
    note.OnExitCollidingWithCat(mouth);
    EXPECT_EQ(exits, 1);
}

TEST_F(LongNoteFixture, ReleaseOfTheLastNoteDisablesItAndTellsTheMarker) {
    LongNote& note = MakeLongNote(1.0f, {kLaneX, kSyncY - 1.0f});
    auto& marker = note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    StepFrames(1);  // the marker starts
    Announce(GameState::Playing);
    note.OnCollidingWithCat(mouth);
    note.OnExitCollidingWithCat(mouth);
    EXPECT_FALSE(note.GetGameObject().DestroyRequested());
    EXPECT_FALSE(note.IsActive());
    EXPECT_TRUE(marker.Hit());
    EXPECT_FALSE(note.IsCheckingEndSong());
    EXPECT_EQ(ActiveCount(note.Layers()), 0);
    EXPECT_FALSE(note.foodCollider->Enabled());

    // A rewind gives the marked note back whole, and the marker may be hit again.
    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 2.0f);
    EXPECT_FALSE(marker.Hit());
    EXPECT_TRUE(log.Contains("7 Restore layers LAST NOTE"));
    note.Enable();
    EXPECT_TRUE(note.IsActive());
    EXPECT_EQ(ActiveCount(note.Layers()), static_cast<int>(note.Layers().size()));
    EXPECT_TRUE(note.foodCollider->Enabled());
}

TEST_F(LongNoteFixture, DisableHidesEveryLayerAndEnableShowsThemAgain) {
    LongNote& note = MakeLongNote(1.0f);
    note.Disable();
    EXPECT_FALSE(note.IsActive());
    EXPECT_EQ(ActiveCount(note.Layers()), 0);
    note.Enable();
    EXPECT_TRUE(note.IsActive());
    EXPECT_EQ(ActiveCount(note.Layers()), static_cast<int>(note.Layers().size()));
}

// --- The tail mask ---------------------------------------------------------------------

TEST_F(LongNoteFixture, TailMaskCoversTheScreenBelowTheCatsLine) {
    // Placed by the tuning values on the scene's first frame, at CatHeightPercentage 0.4:
    // 40 % up a screen that shows y from -10 to 7.8.
    const float line = -10.0f + 0.4f * 17.8f;
    ASSERT_NE(tailMask->maskRenderer, nullptr);
    const Rect rect = tailMask->maskRenderer->WorldRect();
    EXPECT_NEAR(rect.Top(), line, 1e-3f);
    EXPECT_NEAR(rect.height, 1.5f * (line + 10.0f), 1e-3f);
    const Camera* camera = Camera::Main(World());
    EXPECT_NEAR(rect.width, 1.5f * camera->WorldWidth(host->GetEngine().GetInput().Screen()), 1e-3f);
    EXPECT_NEAR(rect.Center().x, 0.0f, 1e-4f);
    EXPECT_EQ(tailMask->maskRenderer->targetLayer, "Notes");
    EXPECT_TRUE(log.Contains("Long Note Tail Mask Finish setting position"));

    tailMask->SetPosition(0.25f);
    EXPECT_NEAR(tailMask->maskRenderer->WorldRect().Top(), -10.0f + 0.25f * 17.8f, 1e-3f);
}

TEST_F(LongNoteFixture, TailMaskWithoutCameraStaysPut) {
    World().Destroy(Camera::Main(World())->GetGameObject());
    StepFrames(1);
    const Vec2 before = tailMask->GetTransform().Position();
    log.Clear();
    tailMask->SetPosition(0.6f);
    EXPECT_EQ(tailMask->GetTransform().Position(), before);
    EXPECT_TRUE(log.Contains("cannot find a camera"));
}

}  // namespace
}  // namespace mivo::test_long
