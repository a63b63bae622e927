// Where the generator puts notes: lanes, cats, colours, heights of notes built at
// once and of pooled notes, the pool lead time, and which notes are never built.

#include "notefield/core/note_field_fixture.h"

namespace mivo::notefield_test {
namespace {

using CatIndex = GameplaySceneTesterSetting::CatIndex;

class PlacementTest : public NoteFieldFixture {};

TEST_F(PlacementTest, EachLaneHasItsXItsCatAndItsCatsColour) {
    struct Lane {
        int number;
        float x;
        CatIndex cat;
        const char* sprite;  // left cat brown, right cat pink (the default colours)
    };
    const std::vector<Lane> lanes = {
        {kF8, -3.45f, CatIndex::Left, "art/notes/donut/short_brown"},
        {kE8, -2.5f, CatIndex::Left, "art/notes/donut/short_brown"},
        {kD8s, -1.55f, CatIndex::Left, "art/notes/donut/short_brown"},
        {kD8, 1.55f, CatIndex::Right, "art/notes/donut/short_pink"},
        {kC8s, 2.5f, CatIndex::Right, "art/notes/donut/short_pink"},
        {kC8, 3.45f, CatIndex::Right, "art/notes/donut/short_pink"},
    };
    std::vector<ChartNote> chart;
    for (std::size_t i = 0; i < lanes.size(); ++i) chart.push_back(Short(1000 + 100 * static_cast<std::uint32_t>(i), lanes[i].number));
    ASSERT_NO_FATAL_FAILURE(StartWithChart(chart));

    for (std::size_t i = 0; i < lanes.size(); ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        EatableObject* note = FieldNote(static_cast<int>(i));
        ASSERT_NE(note, nullptr);
        EXPECT_NEAR(PositionOf(*note).x, lanes[i].x, 1e-5);
        EXPECT_EQ(note->GetCatIndex(), lanes[i].cat);
        EXPECT_EQ(note->noteSprite->sprite.picture, lanes[i].sprite);
        EXPECT_EQ(note->noteSprite->sortingLayer, "Notes");
        EXPECT_EQ(note->noteSprite->sortingOrder, 999 - static_cast<int>(i));
    }
}

TEST_F(PlacementTest, HeavyNotesShowTheHeavySprite) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000, kF8, kHeavyVelocity), Short(1500, kC8, kHeavyVelocity)}));
    EXPECT_EQ(FieldNote(0)->noteSprite->sprite.picture, "art/notes/donut/heavy_brown");
    EXPECT_EQ(FieldNote(1)->noteSprite->sprite.picture, "art/notes/donut/heavy_pink");
}

TEST_F(PlacementTest, PoolLeadTimeIsTheTimeFromTheSpawnHeightToTheSyncLine) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000)}));
    EXPECT_FLOAT_EQ(generator->TimeOffsetToReachSyncBar(), 23.0f / 6.5f);
    EXPECT_FLOAT_EQ(collection->SongSpeed(), kSpeed);
}

TEST_F(PlacementTest, NotesOfTheFirstSecondsAreBuiltAtOnceAtTheirClockHeight) {
    // 3500 ms is inside the 23 / 6.5 = 3.54 s lead time, 3600 ms is not.
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(2000), Short(3500), Short(3600), Short(9000)}));
    // Before the start the clock reads -StartDelay (-1 s): 2000 ms is 3 s away.
    EXPECT_DOUBLE_EQ(Clock(), -1.0);
    ASSERT_NE(FieldNote(0), nullptr);
    EXPECT_NEAR(PositionOf(*FieldNote(0)).y, kSyncY + 19.5f, kHeightSlack);
    ASSERT_NE(FieldNote(1), nullptr);
    EXPECT_NEAR(PositionOf(*FieldNote(1)).y, kSyncY + 4.5f * kSpeed, kHeightSlack);
    EXPECT_EQ(FieldNote(2), nullptr) << "3600 ms comes from the pool";
    ASSERT_NE(FieldNote(3), nullptr) << "the last playable note is built at once";
    EXPECT_EQ(static_cast<ShortNote*>(FieldNote(0))->Pool(), nullptr);
    EXPECT_EQ(generator->NotGeneratedCount(), 1u);
}

TEST_F(PlacementTest, PooledNotesComeOutOfTheirPoolJustBelowTheSpawnHeight) {
    // A normal and a heavy note at the same time, and a last note to end on.
    ASSERT_NO_FATAL_FAILURE(
        StartWithChart({Short(1000), Short(10000, kF8), Short(10000, kC8, kHeavyVelocity), Short(12000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    const double lead = 23.0 / 6.5;
    ASSERT_TRUE(StepUntil([&] { return FieldNote(1) != nullptr; }, 12.0));
    // Taken in the first frame in which the clock is within the lead time.
    EXPECT_GT(Clock() + lead, 10.0);
    EXPECT_LE(Clock() - kFrame - 1e-6 + lead, 10.0);

    auto* normal = static_cast<ShortNote*>(FieldNote(1));
    auto* heavy = static_cast<ShortNote*>(FieldNote(2));
    ASSERT_NE(heavy, nullptr) << "both come out in the same frame";
    EXPECT_EQ(normal->Pool(), shortPool);
    EXPECT_EQ(heavy->Pool(), heavyPool);
    EXPECT_FALSE(normal->isHeavy);
    EXPECT_TRUE(heavy->isHeavy);
    for (EatableObject* note : {static_cast<EatableObject*>(normal), static_cast<EatableObject*>(heavy)}) {
        EXPECT_NEAR(PositionOf(*note).y, ClockHeight(10000), kHeightSlack);
        EXPECT_LE(PositionOf(*note).y, EatableGenerator::generateYPosition);
        EXPECT_GT(PositionOf(*note).y, EatableGenerator::generateYPosition - kSpeed * kFrame - kHeightSlack);
        EXPECT_TRUE(note->IsActive());
        EXPECT_TRUE(Visible(*note));
    }
    EXPECT_NEAR(PositionOf(*normal).x, -3.45f, 1e-5);
    EXPECT_NEAR(PositionOf(*heavy).x, 3.45f, 1e-5);
}

TEST_F(PlacementTest, NotesWithoutALaneAreNeverBuilt) {
    // G5 is outside the lanes: the reader keeps it, the generator never builds it,
    // neither at once nor from a pool.
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(500, kG5), Short(1000), Short(6000, kG5), Short(8000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    StepFor(8.5);
    for (EatableObject* note : FieldNotes()) {
        EXPECT_NE(note->GetNoteData().noteLabel, "G5") << "note " << note->GetNoteData().index;
    }
    EXPECT_NE(FieldNote(1), nullptr);
    EXPECT_NE(FieldNote(3), nullptr);
    EXPECT_EQ(generator->NotGeneratedCount(), 0u);
    EXPECT_EQ(shortPool->CountActive() + shortPool->CountIdle(), 0) << "nothing was pooled for G5";
}

}  // namespace
}  // namespace mivo::notefield_test
