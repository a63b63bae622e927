// The floor: which effect a fallen note makes, with which sprite, where and how it
// is flipped; when the note is handed over; the effect's life; and the missed last
// note that ends the song through its floor step.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "end_fixture.h"
#include "platform/render/particle_system.h"

namespace mivo::test_end {
namespace {

using Floor = EndFixture;

struct ShortRow {
    const char* label;
    int velocity;
    const char* effect;
    const char* sprite;
};

class FloorShortNotes : public EndFixture, public ::testing::WithParamInterface<ShortRow> {};

// Left lanes are brown and right lanes pink (the tuning values' defaults); the
// sprite is BrokenSprites[colour x 3 + kind] with short 0, long 1, heavy 2.
TEST_P(FloorShortNotes, EachShortNoteBreaksIntoTheSpriteOfItsColourAndKindAndIsHandedOverAtOnce) {
    // Every row stands at x 1.55, yet F8, D8# and E8 come out brown: the colour follows the note's
    // label, not where it lies. The velocity picks the kind, with 20 and 80 giving short pieces
    // and 120 and 127 heavy ones.
    const ShortRow row = GetParam();
    ProbeNote& note = MakeNote(ChartNote(5, row.label, row.velocity), {1.55f, -3.6f});

    floor->EatableCollisionEnter(note);

    EXPECT_EQ(note.floorContacts, 1);
    const auto effects = Effects(row.effect);
    ASSERT_EQ(effects.size(), 1u);
    SpriteRenderer* pieces = Part(*effects[0], VFXFloor::kBrokenObjectName);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->sprite.picture, row.sprite);
    EXPECT_EQ(pieces->sortingLayer, "Effects");
    // At the note's x, on the contact point's height.
    EXPECT_FLOAT_EQ(effects[0]->GetTransform().Position().x, 1.55f);
    EXPECT_FLOAT_EQ(effects[0]->GetTransform().Position().y, -4.0f);
    EXPECT_FLOAT_EQ(floor->GetContactPostion().y, -4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FloorShortNotes,
    ::testing::Values(ShortRow{"F8", 80, kBrokenShortTemplate, "brown short"},
                      ShortRow{"D8#", 20, kBrokenShortTemplate, "brown short"},
                      ShortRow{"C8", 80, kBrokenShortTemplate, "pink short"},
                      ShortRow{"E8", 120, kBrokenHeavyTemplate, "brown heavy"},
                      ShortRow{"C8#", 127, kBrokenHeavyTemplate, "pink heavy"}),
    [](const ::testing::TestParamInfo<ShortRow>& info) {
        std::string name = std::string(info.param.label) + "_" + std::to_string(info.param.velocity);
        // Test names may hold only letters, digits and underscores, so the sharp sign is replaced:
        // "D8#" with velocity 20 becomes D8s_20.
        for (char& c : name) {
            if (c == '#') c = 's';
        }
        return name;
    });

TEST_F(Floor, TheSpritesOfAllThreeKindsFollowTheNotesColour) {
    ProbeNote& right = MakeNote(ChartNote(1, "D8"), {1.55f, -3.6f});
    floor->EatableCollisionEnter(right);
    EXPECT_EQ(floor->BrokenSprite(), (std::vector<std::string>{"pink short", "pink long", "pink heavy"}));
    ProbeNote& left = MakeNote(ChartNote(2, "D8#"), {-1.55f, -3.6f});
    // The three sprites are chosen anew at each contact, so BrokenSprite() speaks only for the
    // latest note: this one replaces the pink set with the brown.
    floor->EatableCollisionEnter(left);
    EXPECT_EQ(floor->BrokenSprite(), (std::vector<std::string>{"brown short", "brown long", "brown heavy"}));
}

TEST_F(Floor, NotesOfOtherKindsAreHandedOverAtOnceWithoutAnEffect) {
    // The first note's time, 1000, lies between 500 and 1500, which makes it a mini note. The
    // second, at 3000, is outside that range and is set apart by haveSpecialEffect alone.
    HelperNoteFormat::Instance()->SetMiniTimeLimits({{500, 1500}});
    ProbeNote& mini = MakeNote(ChartNote(1, "C8", 80, 1000), {3.45f, -3.6f});
    NoteData specialData = ChartNote(2, "F8", 80, 3000);
    specialData.haveSpecialEffect = true;
    ProbeNote& special = MakeNote(specialData, {-3.45f, -3.6f});

    floor->EatableCollisionEnter(mini);
    floor->EatableCollisionEnter(special);

    EXPECT_EQ(mini.floorContacts, 1);
    EXPECT_EQ(special.floorContacts, 1);
    EXPECT_TRUE(Effects(kBrokenShortTemplate).empty());
    EXPECT_TRUE(Effects(kBrokenHeavyTemplate).empty());
    EXPECT_TRUE(Effects(kBrokenLongTemplate).empty());
}

TEST_F(Floor, WithoutASceneControllerTheNoteStillLeavesTheFieldWithAnError) {
    ProbeNote& note = MakeNote(ChartNote(9, "D8"), {1.55f, -3.6f});
    log.Clear();
    floor->EatableCollisionEnter(note);
    EXPECT_EQ(note.floorContacts, 1);
    // An ordinary note is released when it reaches the floor, unlike the missed last note further
    // down, which is only disabled.
    EXPECT_EQ(note.releases, 1);
    EXPECT_TRUE(log.Contains("No gameplay scene controller for Note 9 that hit the floor"));
}

// The flip is a turn about the vertical axis: seen on the field, 180 degrees
// mirrors the effect (negative x scale) and 0 leaves it.
TEST_F(Floor, EffectsAreFlippedAtRandomByZeroOrHalfATurnAndTheDrawsRepeatWithTheSeed) {
    auto draws = [&](std::uint32_t seed) {
        // Reseeding at the start of each run makes two runs comparable; otherwise the second would
        // carry on from where the first stopped drawing.
        floor->SetRandomSeed(seed);
        std::vector<int> angles;
        for (int i = 0; i < 32; ++i) {
            ProbeNote& note = MakeNote(ChartNote(i, "D8"), {1.55f, -3.6f});
            floor->EatableCollisionEnter(note);
            angles.push_back(floor->RandomRotate());
            const auto effects = Effects(kBrokenShortTemplate);
            // No frame passes inside the loop, so the effects of earlier draws are still in the
            // list and the newest has to be taken from its end.
            const float sx = effects.back()->GetTransform().LocalScale().x;
            EXPECT_FLOAT_EQ(sx, floor->RandomRotate() == 180 ? -1.0f : 1.0f) << "draw " << i;
            Scene().Destroy(note.GetGameObject());
        }
        // Lets the destruction of the notes go through before the next run makes its own.
        StepFrames(1);
        return angles;
    };
    const std::vector<int> first = draws(7);
    const std::set<int> seen(first.begin(), first.end());
    // Both angles must turn up within the 32 draws. As the seed is fixed, the outcome does not
    // vary from one test run to the next.
    EXPECT_EQ(seen, (std::set<int>{0, 180}));
    EXPECT_EQ(draws(7), first);
}

TEST_F(Floor, ABrokenNoteFadesOutAndRemovesItselfInHalfASecond) {
    ProbeNote& note = MakeNote(ChartNote(1, "F8"), {-2.5f, -3.6f});
    floor->EatableCollisionEnter(note);
    const auto effects = Effects(kBrokenShortTemplate);
    ASSERT_EQ(effects.size(), 1u);
    SpriteRenderer* pieces = Part(*effects[0], VFXFloor::kBrokenObjectName);
    SpriteRenderer* splat = Part(*effects[0], VFXFloor::kSplatObjectName);
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->sprite.picture, "art/field/floor_splat_brown");
    auto* crumbs = effects[0]->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(crumbs, nullptr);
    // The crumbs are droplets of the note's colour (left: brown).
    EXPECT_EQ(crumbs->texture, "art/field/floor_splat_brown");

    // Halfway through the effect's life the pieces must still show, while the splat has to be
    // below 0.75. The 0.3 s further down brings the total to 0.55 s, just past the half second.
    RunSeconds(0.25);
    EXPECT_GT(pieces->color.a, 0.0f);
    EXPECT_LT(splat->color.a, 0.75f);
    // The crumbs burst where the note broke, not where the copy was made.
    ASSERT_GT(crumbs->ParticleCount(), 0);
    for (const ParticleSystem::Particle& p : crumbs->Particles()) {
        // The note fell at x -2.5 and the contact point is at y -4, so adding 2.5 and 4 gives the
        // distance from the break. A burst at the origin would be off by 2.5 and 4, well outside
        // the 1.5 allowed.
        EXPECT_LT(std::fabs(p.position.x + 2.5f), 1.5f);
        EXPECT_LT(std::fabs(p.position.y + 4.0f), 1.5f);
    }

    RunSeconds(0.3);
    EXPECT_TRUE(Effects(kBrokenShortTemplate).empty());
}

TEST_F(Floor, AMissedLastNoteIsArmedOnTheWayDownAndEndsTheSongThroughItsFloorStep) {
    int signals = 0;
    Subscription counting = LastNoteHitSignifier::OnLastNoteHit.Subscribe([&] { ++signals; });
    ProbeNote& last = MakeNote(ChartNote(30, "C8"), {3.45f, -2.4f});
    last.GetGameObject().AddComponent<LastNoteHitSignifier>();
    StepFrames(1);
    // Playing allows the marker to signal; without it the note could reach the floor and signals
    // would stay at 0.
    Announce(GameState::Playing);

    Transform& t = last.GetTransform();
    // The height condition ends the loop if the floor is never hit: from -2.4 in steps of 0.15
    // that takes about 24 passes, and the ASSERT after the loop then reports the failure.
    while (!last.FloorHit() && t.Position().y > -6.0f) {
        t.Translate({0, -0.15f});
        StepFrames(1);
        last.CheckHitFloor();
    }

    ASSERT_TRUE(last.FloorHit());
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(last.floorContacts, 1);
    // Disabled on the field, not released: a rewind brings it back for another try.
    EXPECT_FALSE(last.IsActive());
    EXPECT_EQ(last.releases, 0);
    EXPECT_FALSE(last.IsCheckingEndSong());
    EXPECT_EQ(Effects(kBrokenShortTemplate).size(), 1u);
}

TEST_F(Floor, AThemeShortOfBrokenSpritesGivesOneWarningAndPlainPieces) {
    theme.BrokenSprites = {"brown short", "brown long"};
    // The theme is read again when this event is raised, so the shortened list has to be in place
    // before it.
    GameplaySceneTesterSetting::OnFinishReadingValues.Raise();
    ASSERT_TRUE(log.Contains("Theme Probe has 2 broken sprites, expected 6"));
    ProbeNote& note = MakeNote(ChartNote(1, "C8"), {3.45f, -3.6f});
    floor->EatableCollisionEnter(note);
    EXPECT_EQ(floor->BrokenSprite(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(Floor, ASecondFloorDestroysItsOwnObjectAndTheFirstStaysTheFloor) {
    VFXFloor& second = BuildFloor(Scene(), host->GetEngine().Templates());
    // The frame below destroys the second floor, so its reference must not be used afterwards. The
    // weak token can still be asked, and it does not keep its target alive.
    std::weak_ptr<const bool> secondAlive = second.GetGameObject().AliveToken();
    StepFrames(1);
    EXPECT_TRUE(secondAlive.expired());
    EXPECT_EQ(VFXFloor::Instance(), floor);
    // The first one still breaks notes.
    ProbeNote& note = MakeNote(ChartNote(1, "C8"), {3.45f, -3.6f});
    floor->EatableCollisionEnter(note);
    EXPECT_EQ(Effects(kBrokenShortTemplate).size(), 1u);
}

}  // namespace
}  // namespace mivo::test_end
