// Long notes made near the screen: a long chart builds at load only the long
// notes of the first seconds and the marked last note; the others come from the
// long-note pool by the same lead time as the short notes, go back to it when
// they leave the field, come out again for later notes with their own layers, and
// live through rewinds and restarts like any other note.

#include "notefield/core/note_field_fixture.h"
#include "notefield/long_note_template.h"

namespace mivo::notefield_test {
namespace {

class LongNotePoolTest : public NoteFieldFixture {
protected:
    void SetUp() override {
        NoteFieldFixture::SetUp();
        options.poolLongNotes = true;
        // The real note, layers and all: a reused one must rebuild them.
        longTemplate = MakeLongNoteTemplate();
    }
    LongNote* FieldLong(int index) const { return static_cast<LongNote*>(FieldNote(index)); }
    int CountOnField(int index) const {
        int n = 0;
        for (EatableObject* note : FieldNotes()) n += note->GetNoteData().index == index ? 1 : 0;
        return n;
    }
    double Lead() const { return generator->TimeOffsetToReachSyncBar(); }
};

TEST_F(LongNotePoolTest, OnlyTheFirstSecondsAndTheMarkedNoteAreBuiltAtLoadTheRestComeByTheLeadTime) {
    ASSERT_NO_FATAL_FAILURE(
        StartWithChart({Long(1000, 500), Long(8000, 500, kC8), Short(9000), Long(12000, 600, kE8)}));
    ASSERT_NE(FieldLong(0), nullptr) << "due before the lead time: built at once";
    EXPECT_EQ(FieldLong(0)->Pool(), nullptr);
    ASSERT_NE(FieldLong(3), nullptr) << "the last note is built at once";
    EXPECT_EQ(FieldLong(3)->Pool(), nullptr);
    EXPECT_EQ(generator->MarkedNote(), FieldLong(3));
    EXPECT_EQ(FieldNote(1), nullptr);
    EXPECT_EQ(generator->NotGeneratedCount(), 2u);

    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    double clockBefore = Clock();
    ASSERT_TRUE(StepUntil(
        [&] {
            if (FieldNote(1)) return true;
            clockBefore = Clock();
            return false;
        },
        12.0));
    EXPECT_GT(Clock() + Lead(), 8.0) << "taken once the clock is within the lead time";
    EXPECT_LE(clockBefore + Lead(), 8.0) << "and not a frame earlier";
    LongNote* taken = FieldLong(1);
    EXPECT_EQ(taken->Pool(), longPool);
    EXPECT_TRUE(taken->IsInitiated());
    EXPECT_NEAR(taken->Length(), kSpeed * 0.5f, 1e-4f);
    EXPECT_FALSE(taken->Layers().empty());
    EXPECT_NEAR(PositionOf(*taken).y, ClockHeight(8000), kHeightSlack);
    EXPECT_NEAR(PositionOf(*taken).x, 1.55f + 1.9f, 1e-4f) << "lane C8, the right cat's outer lane";
    EXPECT_EQ(CountLines("Note is not initiated", LogSeverity::Error), 0u);
}

TEST_F(LongNotePoolTest, AGivenBackLongNoteComesOutAgainWithTheLayersOfItsNewNote) {
    // Note 0 is built at once with the duration note 2 will have, for comparison.
    ASSERT_NO_FATAL_FAILURE(
        StartWithChart({Long(1000, 1500, kD8), Long(5000, 500), Long(10000, 1500, kD8), Short(14000)}));
    const LongNote* fresh = FieldLong(0);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(1) != nullptr; }, 6.0));
    LongNote* object = FieldLong(1);
    const std::size_t shortLayers = object->Layers().size();

    // A cat eats it and lets go: the rest of it goes back to the pool.
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 5.0; }, 6.0));
    object->OnCollidingWithCat(nullptr);
    Step(kFrame);
    object->OnExitCollidingWithCat(nullptr);
    EXPECT_EQ(FieldNote(1), nullptr) << "off the field";
    EXPECT_FALSE(object->GetGameObject().ActiveSelf()) << "parked, switched off";
    EXPECT_EQ(longPool->CountIdle(), 1);

    ASSERT_TRUE(StepUntil([&] { return FieldNote(2) != nullptr; }, 6.0));
    ASSERT_EQ(FieldLong(2), object) << "the idle object is reused";
    EXPECT_EQ(longPool->CountIdle(), 0);
    EXPECT_TRUE(object->IsActive());
    EXPECT_FALSE(object->IsHittingCat()) << "nothing of the last contact";
    EXPECT_FLOAT_EQ(object->Length(), fresh->Length());
    EXPECT_EQ(object->Layers().size(), fresh->Layers().size()) << "the layers of a 1.5 s note, not of the 0.5 s one";
    EXPECT_GT(object->Layers().size(), shortLayers);
    for (const GameObject* layer : object->Layers()) EXPECT_TRUE(layer->ActiveInHierarchy()) << layer->Name();
    EXPECT_NEAR(object->GetColliderBound().height, fresh->GetColliderBound().height, 1e-3f);
    EXPECT_NEAR(PositionOf(*object).y, ClockHeight(10000), kHeightSlack);
}

TEST_F(LongNotePoolTest, ARewindSlidesTakenLongNotesBackAndTheNotesStillToComeComeOutOnceByTheClock) {
    ASSERT_NO_FATAL_FAILURE(
        StartWithChart({Short(1000), Long(6000, 800, kC8), Long(9500, 500, kE8), Short(12000), Short(20000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // Note 1 is on the field, note 2 is not yet taken when the miss comes.
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 4.5; }, 8.0));
    LongNote* taken = FieldLong(1);
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(FieldNote(2), nullptr);
    Machine().ChangeToMissed();
    ASSERT_TRUE(StepUntil([&] { return State() == GameState::Continue; }, 3.0));
    const double rewound = Clock();
    EXPECT_NEAR(rewound, 3.5, 0.02);
    StepFor(1.6);  // the slide and the rewind wait
    ASSERT_EQ(FieldLong(1), taken) << "still on the field";
    EXPECT_NEAR(PositionOf(*taken).y, ClockHeight(6000), kHeightSlack) << "at its height for the rewound clock";
    EXPECT_EQ(FieldNote(2), nullptr) << "nothing comes out while the game waits for the player";

    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(2) != nullptr; }, 8.0));
    EXPECT_GT(Clock() + Lead(), 9.5);
    EXPECT_NEAR(PositionOf(*FieldLong(2)).y, ClockHeight(9500), kHeightSlack);
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 9.0; }, 8.0));
    EXPECT_EQ(CountOnField(1), 1);
    EXPECT_EQ(CountOnField(2), 1) << "taken once, not again after the rewind";
}

TEST_F(LongNotePoolTest, ARestartGivesTakenLongNotesBackAndALateCatExitChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithChart({Short(1000), Long(5000, 1000, kF8), Long(5200, 1000, kC8), Short(9000)}));
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_TRUE(StepUntil([&] { return FieldNote(1) && FieldNote(2); }, 6.0));
    LongNote* held = FieldLong(1);
    ASSERT_TRUE(StepUntil([&] { return Clock() >= 5.0; }, 6.0));
    held->OnCollidingWithCat(nullptr);

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(longPool->CountIdle(), 2) << "both back in the pool";
    EXPECT_EQ(longPool->CountActive(), 0);
    // The cat's contact ends one physics step after the note went back.
    held->OnExitCollidingWithCat(nullptr);
    EXPECT_EQ(longPool->CountIdle(), 2);
    EXPECT_EQ(CountLines("GiveBack", LogSeverity::Error), 0u);

    Step(kFrame);
    ASSERT_TRUE(generator->NotesGenerated()) << "the chart is built again";
    EXPECT_EQ(FieldNote(1), nullptr);
    EXPECT_EQ(FieldNote(2), nullptr);
    EXPECT_EQ(generator->NotGeneratedCount(), 2u);
}

}  // namespace
}  // namespace mivo::notefield_test
