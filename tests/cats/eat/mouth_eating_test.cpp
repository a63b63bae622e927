// What the mouth does when a note enters, stays and leaves: the order of the
// calls and events, the last-note marker, and the end of a long note.

#include <gmock/gmock.h>

#include "eat_fixture.h"

namespace mivo::eat_test {
namespace {

using ::testing::ElementsAre;

constexpr Vec2 kAway{-2.5f, 4.0f};       // above the anticipation trigger of the left cat
constexpr Vec2 kInMouth{-2.5f, -2.9f};   // just above the sync line, on the cat's lane

class MouthEating : public EatFixture {
protected:
    void SetUp() override {
        EatFixture::SetUp();
        cat = &AddCat(true);
        Watch(*cat);
        ChangeState(GameState::Playing);
        Frame();
    }

    // Puts the note at `position` and runs the frame whose physics step sees it.
    void MoveAndStep(JournalNote& note, Vec2 position) {
        note.GetTransform().SetPosition(position);
        Frame();
    }

    CatParts* cat = nullptr;
};

TEST_F(MouthEating, ShortNoteRunsTheEatingStepsInOrder) {
    JournalNote& note = AddNote(7, kAway);
    Frame();
    journal.clear();

    MoveAndStep(note, kInMouth);

    EXPECT_THAT(journal, ElementsAre("DuringCatEat", "OnCatEatANote 7", "note.enter", "vfx.started", "short 7"));
    EXPECT_EQ(note.lastMouth, cat->eatPosition);
    const Vec2 mouth = cat->eatPosition->GetTransform().Position();
    EXPECT_FLOAT_EQ(effects.lastMouthPosition.x, mouth.x);
    EXPECT_FLOAT_EQ(effects.lastMouthPosition.y, mouth.y);
}

TEST_F(MouthEating, ShortLastNoteSignalsTheMarkerBeforeItsOwnContact) {
    JournalNote& note = AddNote(3, kAway);
    note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    ChangeState(GameState::Playing);  // the marker arms in Playing
    Frame();
    journal.clear();

    MoveAndStep(note, kInMouth);

    EXPECT_THAT(journal,
                ElementsAre("DuringCatEat", "OnCatEatANote 3", "marker.hit", "note.enter", "vfx.started", "short 3"));
}

TEST_F(MouthEating, LongLastNoteLeavesTheMarkerToItsOwnContact) {
    JournalNote& note = AddNote(4, kAway, true, {0.7f, 4.0f});
    note.GetGameObject().AddComponent<LastNoteHitSignifier>();
    ChangeState(GameState::Playing);
    Frame();
    journal.clear();

    MoveAndStep(note, {-2.5f, -1.2f});  // its bottom (-3.2) in the mouth, its top 3.8 above the cat

    EXPECT_THAT(journal, ElementsAre("DuringCatEat", "OnCatEatANote 4", "note.enter", "vfx.started", "long start"));
    EXPECT_TRUE(cat->mouth->IsEatingLongNote());
    EXPECT_EQ(cat->mouth->LongNoteID(), CatBodyLogicCollision::InstanceId(note.GetGameObject()));
}

TEST_F(MouthEating, ShortNoteLeavingEndsItsEffectsAndRaisesExit) {
    JournalNote& note = AddNote(5, kAway);
    Frame();
    MoveAndStep(note, kInMouth);
    journal.clear();

    MoveAndStep(note, {-2.5f, -6.0f});

    EXPECT_THAT(journal, ElementsAre("note.exit", "vfx.finished", "exit 5"));
    EXPECT_EQ(note.lastMouth, cat->eatPosition);
}

TEST_F(MouthEating, SomethingThatIsNotANoteIsIgnored) {
    JournalNote& note = AddNote(5, kAway);
    note.GetGameObject().SetTag("Untagged");
    GameObject& box = GetWorld().CreateObject("Box");
    box.AddComponent<Collider2D>(Vec2{0.7f, 0.7f});
    box.GetTransform().SetPosition(kAway);
    Frame();
    journal.clear();

    MoveAndStep(note, kInMouth);
    box.GetTransform().SetPosition(kInMouth);
    Frame();
    Frames(3);

    EXPECT_TRUE(journal.empty()) << journal.front();
}

// A long candy 4 tall falling through the mouth by 1/8 per frame (exact in
// binary, so the tops land on the thresholds exactly): its top passes 1.0 above
// the cat (y = -3) long before it leaves the mouth.
constexpr float kStep = 0.125f;

class LongNoteEnd : public MouthEating {
protected:
    // Lowers the note a step a frame until its top is below `topY`.
    void LowerUntilTop(JournalNote& note, float topY) {
        while (note.foodCollider->WorldBounds().Top() >= topY) {
            note.GetTransform().Translate({0, -kStep});
            Frame();
        }
    }
};

TEST_F(LongNoteEnd, PredictionRaisesExitOnceAndTheRealExitRaisesNothing) {
    JournalNote& note = AddNote(9, kAway, true, {0.7f, 4.0f});
    Frame();
    MoveAndStep(note, {-2.5f, -1.2f});  // top at 0.8
    ASSERT_EQ(CountOf("long start"), 1);
    journal.clear();

    LowerUntilTop(note, -2.0f);  // the top is now less than 1.0 above the cat
    EXPECT_EQ(CountOf("exit 9"), 1);
    EXPECT_TRUE(cat->mouth->EndAnimInvoked());
    EXPECT_GT(CountOf("note.stay"), 20);  // the stays went on all the way

    LowerUntilTop(note, -4.0f);  // out of the mouth
    Frame();
    EXPECT_EQ(CountOf("exit 9"), 1);
    EXPECT_EQ(CountOf("note.exit"), 1);
    EXPECT_EQ(CountOf("vfx.finished"), 1);
    EXPECT_FALSE(cat->mouth->IsEatingLongNote());
}

TEST_F(LongNoteEnd, PredictionFiresOnlyOnceTheTopIsLessThanOneAboveTheCat) {
    JournalNote& note = AddNote(9, kAway, true, {0.7f, 4.0f});
    Frame();
    MoveAndStep(note, {-2.5f, -0.5f});  // top at 1.5, the cat at -3
    for (int i = 0; i < 28; ++i) MoveAndStep(note, note.GetTransform().Position() - Vec2{0, kStep});
    ASSERT_FLOAT_EQ(note.foodCollider->WorldBounds().Top(), -2.0f);
    EXPECT_EQ(CountOf("exit 9"), 0) << "exactly 1.0 above the cat is not yet the end";

    MoveAndStep(note, note.GetTransform().Position() - Vec2{0, kStep});
    EXPECT_EQ(CountOf("exit 9"), 1);
}

TEST_F(LongNoteEnd, WithoutTestEndAnimOnlyTheExitRaisesTheEvent) {
    cat->mouth->isTestEndAnim = false;
    JournalNote& note = AddNote(9, kAway, true, {0.7f, 4.0f});
    Frame();
    MoveAndStep(note, {-2.5f, -1.2f});
    LowerUntilTop(note, -2.5f);
    EXPECT_EQ(CountOf("exit 9"), 0);

    LowerUntilTop(note, -4.0f);
    Frame();
    EXPECT_EQ(CountOf("exit 9"), 1);
}

TEST_F(LongNoteEnd, ShortCandyThatLeavesBeforeThePredictionExitsOnce) {
    // A stub of a candy: its top is already within 1.0 at entry; the prediction
    // fires at the first stay, the exit adds nothing.
    JournalNote& note = AddNote(9, kAway, true, {0.7f, 0.7f});
    Frame();
    MoveAndStep(note, kInMouth);
    LowerUntilTop(note, -4.0f);
    Frame();
    EXPECT_EQ(CountOf("exit 9"), 1);
    EXPECT_EQ(CountOf("note.exit"), 1);
}

TEST_F(LongNoteEnd, AnotherLongNoteStayingIsReportedAsAMismatch) {
    JournalNote& first = AddNote(1, kAway, true, {0.7f, 4.0f});
    JournalNote& second = AddNote(2, {-2.3f, 6.0f}, true, {0.7f, 4.0f});
    Frame();
    MoveAndStep(first, {-2.5f, -1.2f});
    MoveAndStep(second, {-2.3f, -1.2f});  // now the mouth eats the second one
    ASSERT_EQ(cat->mouth->LongNoteID(), CatBodyLogicCollision::InstanceId(second.GetGameObject()));
    log.Clear();

    Frame();  // both stay: the first one no longer matches

    EXPECT_TRUE(log.Contains("Mouth long note id mismatched."));
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
}

TEST(InstanceId, NamesEachObjectOnceAndNeverReusesANumber) {
    Engine engine;
    GameObject& a = engine.GetWorld().CreateObject("a");
    GameObject& b = engine.GetWorld().CreateObject("b");
    const int idA = CatBodyLogicCollision::InstanceId(a);
    EXPECT_EQ(CatBodyLogicCollision::InstanceId(a), idA);
    EXPECT_NE(CatBodyLogicCollision::InstanceId(b), idA);
    engine.GetWorld().Destroy(a);
    engine.RunFrame(kFrame);
    // An object built later (perhaps at the same address) gets a new number.
    GameObject& c = engine.GetWorld().CreateObject("c");
    EXPECT_NE(CatBodyLogicCollision::InstanceId(c), idA);
}

}  // namespace
}  // namespace mivo::eat_test
