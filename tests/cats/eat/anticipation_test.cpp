// The anticipation trigger and the prediction it uses: a note about to be eaten
// starts the eating animation before it reaches the mouth.

#include <gmock/gmock.h>

#include "eat_fixture.h"
#include "platform/engine/time.h"

namespace mivo::eat_test {
namespace {

// The left cat stands at x = -2.5; its anticipation box spans x -3.7..-1.3 and
// y -3.5..-1.0, its auto-hit limits x -2.85..-2.15.
constexpr float kAnticipationY = -1.5f;  // inside the anticipation box, above the mouth
constexpr float kNextLaneX = -1.55f;
// Canvas units of drag that move the cat's target by one lane (0.95 world units):
// TouchSensitivity 3.5 x 0.0062 world units per canvas unit.
constexpr float kOneLaneDrag = 0.95f / (3.5f * 0.0062f);

class Anticipation : public EatFixture {
protected:
    void SetUp() override {
        EatFixture::SetUp();
        cat = &AddCat(true);
        m_subscriptions.push_back(cat->anticipation->onCatEatingShortNoteAnimEvent.Subscribe(
            [this](int index) { journal.push_back("anim short " + std::to_string(index)); }));
        m_subscriptions.push_back(cat->anticipation->onCatStartEatingLongNoteAnimEvent.Subscribe(
            [this](int id) { journal.push_back("anim long " + std::to_string(id)); }));
        ChangeState(GameState::Playing);
        Frame();
    }
    void TearDown() override {
        m_subscriptions.clear();
        EatFixture::TearDown();
    }
    // Starts a drag of this cat by `drag` canvas units.
    void Steer(float drag) {
        cat->movement->OnPointerDown();
        cat->movement->OnPointerMove(drag);
    }

    CatParts* cat = nullptr;

private:
    std::vector<Subscription> m_subscriptions;
};

TEST_F(Anticipation, NoteAboveTheMouthStartsTheAnimationWhileTheCatStandsStill) {
    AddNote(4, {-2.3f, kAnticipationY});
    Frame();
    EXPECT_THAT(journal, ::testing::ElementsAre("anim short 4"));
    EXPECT_FALSE(cat->awareness->Usable());
    EXPECT_TRUE(cat->anticipation->PotentialObjects().empty());
}

TEST_F(Anticipation, NoteBesideTheMouthWaitsWhileTheCatStandsStill) {
    JournalNote& note = AddNote(4, {kNextLaneX, kAnticipationY});
    Frames(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_THAT(cat->anticipation->PotentialObjects(), ::testing::ElementsAre(&note));
}

TEST_F(Anticipation, CatMovingTowardsTheNoteStartsTheAnimation) {
    AddNote(4, {kNextLaneX, kAnticipationY});
    Frame();
    ASSERT_TRUE(journal.empty());

    Steer(kOneLaneDrag);
    Frame();  // the cat covers half the way: it will get past the note soon
    ASSERT_TRUE(cat->awareness->Usable());
    EXPECT_THAT(journal, ::testing::ElementsAre("anim short 4"));
}

TEST_F(Anticipation, CatMovingAwayFromTheNoteDoesNot) {
    AddNote(4, {kNextLaneX, kAnticipationY});
    Frame();
    Steer(-0.5f * kOneLaneDrag);
    Frames(10);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(cat->movement->IsMovingPositive());
}

TEST_F(Anticipation, NoteBeyondWhereTheCatWillBeWaits) {
    // A slow drag: about 0.0125 a frame at first, 0.37 in half a second at that
    // speed, so a note 1.05 away is not ahead yet.
    AddNote(4, {-1.45f, kAnticipationY});
    Frame();
    Steer(0.025f / (3.5f * 0.0062f));
    Frame();
    ASSERT_TRUE(cat->awareness->Usable());
    EXPECT_LT(cat->awareness->PredictedX(), -1.45f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Anticipation, LongNoteStartsTheLongAnimationWithItsObjectsId) {
    JournalNote& note = AddNote(6, {-2.5f, kAnticipationY + 1.0f}, true, {0.7f, 2.0f});
    Frame();
    EXPECT_THAT(journal, ::testing::ElementsAre("anim long " +
                                                std::to_string(CatBodyLogicCollision::InstanceId(note.GetGameObject()))));
}

TEST_F(Anticipation, EachNoteStartsTheAnimationOnce) {
    JournalNote& note = AddNote(4, {-2.5f, kAnticipationY});
    Frames(10);
    note.GetTransform().SetPosition({-2.5f, -2.0f});
    Frames(10);
    EXPECT_EQ(CountOf("anim short 4"), 1);
}

TEST_F(Anticipation, TwoNotesArrivingTogetherBothStartWithinTwoFrames) {
    AddNote(1, {-2.6f, kAnticipationY});
    AddNote(2, {-2.4f, kAnticipationY});
    Frame();
    Frame();
    EXPECT_THAT(journal, ::testing::ElementsAre("anim short 1", "anim short 2"));
}

TEST_F(Anticipation, NoteThatLeftTheTriggerIsForgotten) {
    JournalNote& note = AddNote(4, {kNextLaneX, kAnticipationY});
    Frame();
    note.GetTransform().SetPosition({kNextLaneX, 5.0f});
    Frame();
    EXPECT_TRUE(cat->anticipation->PotentialObjects().empty());
    Steer(kOneLaneDrag);
    Frames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Anticipation, DestroyedNoteIsDroppedWithoutAnEvent) {
    JournalNote& note = AddNote(4, {kNextLaneX, kAnticipationY});
    Frame();
    GetWorld().Destroy(note.GetGameObject());
    Frame();
    Steer(kOneLaneDrag);
    Frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(cat->anticipation->PotentialObjects().empty());
}

TEST_F(Anticipation, RewindStopsItUntilTheRewindHasFinished) {
    StartRewind(1.0f);
    AddNote(4, {-2.5f, kAnticipationY});
    Frames(5);
    EXPECT_FALSE(cat->anticipation->IsPredicting());
    EXPECT_TRUE(journal.empty());

    Mivo_SongPlayer::OnRewindFinished.Raise();
    Frame();
    EXPECT_THAT(journal, ::testing::ElementsAre("anim short 4"));
}

TEST_F(Anticipation, WorksOutsidePlaying) {
    ChangeState(GameState::Continue);
    AddNote(4, {-2.5f, kAnticipationY});
    Frame();
    EXPECT_THAT(journal, ::testing::ElementsAre("anim short 4"));
}

// --- The prediction ------------------------------------------------------------------

class Prediction : public Anticipation, public ::testing::WithParamInterface<double> {};

TEST_P(Prediction, IsWhereTheCatGetsInHalfASecondAtItsLastFramesSpeed) {
    const double frame = GetParam();
    Steer(kOneLaneDrag);
    const float before = cat->root->GetTransform().Position().x;
    Frame(frame);
    const float after = cat->root->GetTransform().Position().x;
    const float d = after - before;
    ASSERT_GT(d, 0.1f);
    ASSERT_TRUE(cat->awareness->Usable());
    EXPECT_FLOAT_EQ(cat->awareness->PredictedDistance(), d * 0.5f / static_cast<float>(frame));
    EXPECT_FLOAT_EQ(cat->awareness->PredictedX(), after + d * 0.5f / static_cast<float>(frame));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Prediction, ::testing::Values(1.0 / 60, 1.0 / 40, 1.0 / 30));

TEST_F(Anticipation, PredictionIsNotUsableWhenTheCatStopsOrIsNotSteered) {
    Steer(kOneLaneDrag);
    Frame();
    ASSERT_TRUE(cat->awareness->Usable());
    Frames(60);  // arrived: no movement any more
    EXPECT_FALSE(cat->awareness->Usable());

    Steer(-kOneLaneDrag);
    ChangeState(GameState::Paused);  // steering off: the movement reads 0
    Frame();
    EXPECT_FALSE(cat->awareness->Usable());
}

TEST_F(Anticipation, EatTransformIsTheMouth) {
    const Vec2 mouth = cat->awareness->GetEatTransform().Position();
    EXPECT_FLOAT_EQ(mouth.x, -2.5f);
    EXPECT_FLOAT_EQ(mouth.y, -3.0f);
}

TEST_F(Anticipation, DevelopmentOutputWritesTheFrameRatesAndTheExtremes) {
    CatEatableAwareness& awareness = *cat->awareness;
    awareness.SetEnabled(false);
    awareness.isTesting = true;
    awareness.SetEnabled(true);
    log.Clear();
    Frame();
    EXPECT_TRUE(log.Contains("LeftCat (1.8; 108.0) 60.0 FPS")) << (log.Lines().empty() ? "" : log.Lines().back());
    Frames(60);  // the extremes first come 1 s after the start
    EXPECT_TRUE(log.Contains("LeftCat (0.000; 0.000)"));
}

TEST_F(Anticipation, DebugOutputWritesThePredictionEveryHalfSecond) {
    CatEatableAwareness& awareness = *cat->awareness;
    awareness.SetEnabled(false);
    awareness.isDebug = true;
    awareness.SetEnabled(true);
    log.Clear();
    Frames(123);  // 2.05 s: at 1.0, 1.5 and 2.0
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.rfind("Predicted X = ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace mivo::eat_test
