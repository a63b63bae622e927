// Scoring a held long note: one point at the first contact, then ScorePerStep
// points for every TimeStep of contact, and what an interruption keeps.

#include "long_note_fixture.h"

namespace mivo::test_long {
namespace {

// Frames of 1/60 s for `seconds` of contact.
int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

struct HoldCase {
    const char* name;
    double seconds;
    int expected;
};

class HoldScoreTest : public LongNoteFixture, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldScoreTest, ScoresTheFirstContactThenEveryStep) {
    const HoldCase& c = GetParam();
    LongNote& note = MakeLongNote(2.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(c.seconds));
    EXPECT_EQ(Score(), c.expected);
}

// Defaults: TimeStep 0.25 s, ScorePerStep 3.
INSTANTIATE_TEST_SUITE_P(Defaults, HoldScoreTest,
                         ::testing::Values(HoldCase{"Touch", 0.0, 1},                  //
                                           HoldCase{"JustBeforeAStep", 0.2333, 1},     //
                                           HoldCase{"OneStep", 0.25, 1 + 3},           //
                                           HoldCase{"HalfASecond", 0.5, 1 + 2 * 3},    //
                                           HoldCase{"OneSecond", 1.0, 1 + 4 * 3},      // 13
                                           HoldCase{"OneAndAHalf", 1.5, 1 + 6 * 3}),   //
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(LongNoteFixture, StepAndPointsFollowTheSettings) {
    Tuning::SetLongNoteTimestep(0.5f);
    Tuning::SetLongNoteScorePerTimestep(10);
    LongNote& note = MakeLongNote(2.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.45));
    EXPECT_EQ(Score(), 1);
    StepFrames(Frames(0.05));
    EXPECT_EQ(Score(), 11);
    StepFrames(Frames(0.5));
    EXPECT_EQ(Score(), 21);
}

TEST_F(LongNoteFixture, AHitchScoresOneStepPerFrame) {
    LongNote& note = MakeLongNote(2.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.2));  // 0.2 s: the first step is near
    // One frame of a third of a second crosses the steps at 0.25 and 0.5 ...
    host->frameStep = [](long long) { return 1.0 / 3.0; };
    StepFrames(1);
    host->frameStep = {};
    EXPECT_EQ(Score(), 1 + 3);
    // ... the second one is paid by the next frame.
    StepFrames(1);
    EXPECT_EQ(Score(), 1 + 2 * 3);
}

TEST_F(LongNoteFixture, NoTimeCountsWithoutContact) {
    LongNote& note = MakeLongNote(2.0f, {kLaneX, kSyncY});
    note.OnStayCollidingWithCat();  // a stay alone does not start the count
    StepFrames(Frames(0.5));
    EXPECT_EQ(Score(), 0);
    EXPECT_FLOAT_EQ(note.TimeInContactWithCat(), 0.0f);
}

// --- Interruptions ---------------------------------------------------------------------

class InterruptionTest : public LongNoteFixture, public ::testing::WithParamInterface<GameState> {};

TEST_P(InterruptionTest, KeepsTheScoredTimeAndResumesAfterIt) {
    LongNote& note = MakeLongNote(3.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.6));
    ASSERT_EQ(Score(), 1 + 2 * 3);  // steps at 0.25 and 0.5

    Announce(GetParam());
    EXPECT_NEAR(note.SavedTimeInContactWithCat(), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(note.TimeInContactWithCat(), 0.0f);
    StepFrames(Frames(0.5));  // nothing counts while play is interrupted
    EXPECT_EQ(Score(), 7);

    // The song rewinds, the player plays on and the cat meets the note again.
    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 1.0f);
    Announce(GameState::Playing);
    note.OnCollidingWithCat(mouth);
    // No second first-contact point, and nothing for the time already scored ...
    EXPECT_EQ(Score(), 7);
    StepFrames(Frames(0.5833));
    EXPECT_EQ(Score(), 7);
    // ... then one point once the new contact passes it ...
    StepFrames(Frames(0.0167));
    EXPECT_EQ(Score(), 8);
    StepFrames(Frames(0.1333));
    EXPECT_EQ(Score(), 8);
    // ... and the next step at 0.75 s.
    StepFrames(Frames(0.0167));
    EXPECT_EQ(Score(), 11);
    StepFrames(Frames(0.25));
    EXPECT_EQ(Score(), 14);
}

INSTANTIATE_TEST_SUITE_P(States, InterruptionTest,
                         ::testing::Values(GameState::Paused, GameState::Missed, GameState::ShowRevive),
                         [](const ::testing::TestParamInfo<GameState>& info) {
                             return std::string(GameStateName(info.param));
                         });

TEST_F(LongNoteFixture, OtherStatesKeepNothing) {
    LongNote& note = MakeLongNote(3.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.6));
    Announce(GameState::Continue);
    EXPECT_FLOAT_EQ(note.SavedTimeInContactWithCat(), 0.0f);
    EXPECT_NEAR(note.TimeInContactWithCat(), 0.6f, 1e-4f);
}

TEST_F(LongNoteFixture, ASecondInterruptionNeverLowersTheKeptTime) {
    LongNote& note = MakeLongNote(3.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.6));
    Announce(GameState::Paused);
    Announce(GameState::Playing);
    note.OnCollidingWithCat(mouth);
    StepFrames(Frames(0.3));
    Announce(GameState::Paused);
    EXPECT_NEAR(note.SavedTimeInContactWithCat(), 0.6f, 1e-4f);
    EXPECT_EQ(Score(), 7);
}

TEST_F(LongNoteFixture, FirstContactPointIsGivenOncePerNote) {
    LongNote& note = MakeLongNote(3.0f, {kLaneX, kSyncY});
    note.OnCollidingWithCat(mouth);
    EXPECT_EQ(Score(), 1);
    Announce(GameState::Missed);
    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 1.0f);
    Announce(GameState::Playing);
    note.OnCollidingWithCat(mouth);
    note.OnCollidingWithCat(mouth);
    EXPECT_EQ(Score(), 1);
}

}  // namespace
}  // namespace mivo::test_long
