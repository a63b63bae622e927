// When a touch may start or continue the song: a finger on each half, once the
// game is ready (0.5 s after ActionPhase / Restart, or the end of the rewind after
// Continue / Resume / Revive), and only once per start.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "score_fixture.h"

namespace mivo::score_test {
namespace {

// Presses and lifts fingers on the two halves and checks when the state machine enters Playing,
// which takes an open input and both halves held at once. In Down and Up, true is the left half
// and false the right. Tests reach a state through the fixture, then either let time run or raise
// OnRewindFinish by hand to open the input, and startPlayingCalls reveals a missing or repeated
// start. Further tests cover the effect and sound of a completed song, and the last ones send
// scripted pointers through real touch areas instead of calling the controller's side directly.
TEST_F(ScoreFixture, OneHalfDoesNotStartBothHalvesDo) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Down(true);
    EXPECT_EQ(State(), GameState::ActionPhase);
    EXPECT_TRUE(controller->IsLeftActive());
    EXPECT_FALSE(controller->IsRightActive());
    Down(false);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_EQ(startPlayingCalls, 1);
}

TEST_F(ScoreFixture, RightHalfAloneDoesNotStart) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Down(false);
    // Counting fingers without their sides would give two here and start the song, so each half
    // needs a count of its own.
    Down(false);  // two fingers, both on the right
    EXPECT_EQ(State(), GameState::ActionPhase);
    EXPECT_EQ(startPlayingCalls, 0);
}

TEST_F(ScoreFixture, AHoldBegunInTheFirstHalfSecondStartsWhenTheInputOpens) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    RunSeconds(0.3);
    PressBoth();
    EXPECT_EQ(State(), GameState::ActionPhase);
    EXPECT_FALSE(controller->ReadyForPlaying());
    // 0.3 + 0.3 = 0.6 s, past the 0.5 s wait. No touch event arrives in this stretch, so the
    // opening itself has to look at what is held.
    RunSeconds(0.3);
    // Both fingers stayed down through the wait: what is held now counts.
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(startPlayingCalls, 1);
}

TEST_F(ScoreFixture, OneHalfHeldThroughTheWaitStillNeedsTheOther) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Down(true);
    // The input opens with only the left half held. That press must still be remembered when the
    // right one comes, without a new touch on the left.
    RunSeconds(0.6);
    ASSERT_TRUE(controller->ReadyForPlaying());
    EXPECT_EQ(State(), GameState::ActionPhase);
    Down(false);
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ScoreFixture, TheWaitIsRealTimeAndGoesOnAtTimeScaleZero) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    // Scaled time stands still from here on, so a wait counted in game time would never end.
    GetEngine().GetTime().SetTimeScale(0);
    RunSeconds(0.6);
    EXPECT_TRUE(controller->ReadyForPlaying());
    GetEngine().GetTime().SetTimeScale(1);
}

TEST_F(ScoreFixture, SecondPointerDownAfterTheStartDoesNotStartAgain) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    // Starts after the first start, so a "Cannot change state" line could only come from a second
    // attempt caused by the touches below.
    ScopedLogCapture lines;
    Down(true);
    Down(false);
    Up(true);
    Down(true);
    EXPECT_EQ(startPlayingCalls, 1);
    EXPECT_FALSE(lines.Contains("Cannot change state"));
}

TEST_F(ScoreFixture, AHalfStaysPressedWhileAnotherOfItsPointersIsDown) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Down(true);
    Down(true);
    Up(true);
    EXPECT_TRUE(controller->IsLeftActive()) << "one of two left fingers still down";
    Up(true);
    EXPECT_FALSE(controller->IsLeftActive());
    Up(true);  // an unmatched up never makes the count negative
    Down(false);
    EXPECT_EQ(State(), GameState::ActionPhase) << "no left finger is down";
    // Had the extra lift taken the left count to -1, this press would only bring it back to 0 and
    // the song would not start.
    Down(true);
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ScoreFixture, AfterContinueTouchesWaitForTheEndOfTheRewind) {
    // With three lives a miss leads on to Continue. With one life the same hit would end in
    // ShowRevive.
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    HitFloor(1000);
    ASSERT_TRUE(RunUntilState(GameState::Continue, 3.0));
    ReleaseBoth();
    RunSeconds(1.0);  // however long: only the rewind's end opens the input
    PressBoth();
    EXPECT_EQ(State(), GameState::Continue);
    EXPECT_FALSE(controller->ReadyForPlaying());
    Mivo_SongPlayer::OnRewindFinish.Raise();
    EXPECT_EQ(State(), GameState::Playing) << "the fingers already down go on as soon as the rewind ends";
    // One call from the first start and one from going on after the rewind.
    EXPECT_EQ(startPlayingCalls, 2);
}

TEST_F(ScoreFixture, AHoldKeptThroughTheMissAndTheRewindGoesOn) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());  // both halves stay held from here on
    // Nothing is released after this hit, so the rewind's end finds both halves still pressed and
    // no new touch is needed.
    HitFloor(1000);
    ASSERT_TRUE(RunUntilState(GameState::Continue, 3.0));
    Mivo_SongPlayer::OnRewindFinish.Raise();
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ScoreFixture, ResumeAndReviveAlsoWaitForTheRewind) {
    SettingManager::SetInt(SettingName::LifeCount, 1);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    // Fingers left down from the start would let the rewind's end go on by itself. Lifting them
    // here keeps opening the input and pressing apart as two steps.
    ReleaseBoth();
    Machine().PauseGame();
    ASSERT_TRUE(Machine().ChangeToResume());
    PressBoth();
    EXPECT_EQ(State(), GameState::Resume);
    ReleaseBoth();
    Mivo_SongPlayer::OnRewindFinish.Raise();
    PressBoth();
    ASSERT_EQ(State(), GameState::Playing);

    HitFloor(1000);
    ASSERT_EQ(State(), GameState::ShowRevive);
    ASSERT_TRUE(Machine().ChangeToRevive());
    // The halves are still held from the resumed play, so they are lifted first to make the next
    // line a fresh press on a closed input.
    ReleaseBoth();
    PressBoth();
    EXPECT_EQ(State(), GameState::Revive);
    ReleaseBoth();
    Mivo_SongPlayer::OnRewindFinish.Raise();
    PressBoth();
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ScoreFixture, RewindEndingAfterTheGameMovedOnOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ReleaseBoth();
    Machine().PauseGame();
    ASSERT_EQ(State(), GameState::Paused);
    // Paused is not a state that waits for a rewind, so a late event must not open the input for
    // whatever comes next.
    Mivo_SongPlayer::OnRewindFinish.Raise();
    EXPECT_FALSE(controller->ReadyForPlaying());
}

TEST_F(ScoreFixture, LeavingActionPhaseDuringTheWaitCancelsIt) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    RunSeconds(0.2);
    Machine().ChangeToSettings();
    ASSERT_EQ(State(), GameState::Settings);
    RunSeconds(0.2);
    Machine().ChangeToActionPhase(false);
    // 0.5 s after the first ActionPhase, 0.1 s after the second: still waiting.
    RunSeconds(0.15);
    // 0.2 + 0.2 + 0.15 = 0.55 s have passed since the first ActionPhase. If leaving it had not
    // cancelled its wait, the input would be open by now.
    EXPECT_FALSE(controller->ReadyForPlaying());
    // 0.15 + 0.45 = 0.6 s since the second ActionPhase, so its own wait is over.
    RunSeconds(0.45);
    EXPECT_TRUE(controller->ReadyForPlaying());
}

TEST_F(ScoreFixture, RestartOpensTheInputHalfASecondLater) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ReleaseBoth();
    Machine().OnSongEnd();
    ASSERT_EQ(State(), GameState::Complete);
    ASSERT_TRUE(Machine().ChangeToRestart());
    EXPECT_FALSE(controller->IsPlaying());
    PressBoth();
    EXPECT_EQ(State(), GameState::Restart);
    // Fingers held to the end of the wait would start the song on their own. They are lifted so
    // that the press after 0.6 s is what starts it.
    ReleaseBoth();
    RunSeconds(0.6);
    PressBoth();
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(ScoreFixture, StopAndStartOfInputChecksAreLogged) {
    // Must begin before the scene is reached, since the stop line is already logged on the way
    // through Home.
    ScopedLogCapture lines;
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    EXPECT_TRUE(lines.Contains("GameplaySceneManager stop checking input"));  // Home
    EXPECT_TRUE(lines.Contains("GameplaySceneManager start checking input"));
}

// --- Completion ------------------------------------------------------------------------------

TEST_F(ScoreFixture, CompleteShowsTheEffectAndPlaysItsSoundThroughTheSoundService) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ASSERT_FALSE(completedVfx->ActiveSelf());
    Machine().OnSongEnd();
    ASSERT_EQ(State(), GameState::Complete);
    EXPECT_TRUE(completedVfx->ActiveSelf());
    EXPECT_EQ(PlaysOf("tone_440hz_250ms"), 1);

    // The effect stays active after completion until something hides it, and the restart has to do
    // that.
    ASSERT_TRUE(Machine().ChangeToRestart());
    EXPECT_FALSE(completedVfx->ActiveSelf()) << "a replay starts without the last song's effect";
}

TEST_F(ScoreFixture, CompleteSoundIsSilentWithSoundOff) {
    SettingManager::SetBool(SettingName::Sound, false);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Machine().OnSongEnd();
    // The sound setting silences the clip only; the effect shows regardless.
    EXPECT_TRUE(completedVfx->ActiveSelf());
    EXPECT_EQ(PlaysOf("tone_440hz_250ms"), 0);
}

// --- The touch areas themselves ----------------------------------------------------------------

// Scripted fingers through the two real touch areas: the controller follows
// their pressed state, so a half with two fingers stays pressed until both lift.
class StartGateWithTouchAreas : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        extraBuild = [](World& world) {
            GameObject& leftArea = world.CreateObject("LeftArea");
            auto& left = leftArea.AddComponent<CatSwipeControl>();
            left.swipeType = CatSwipeControl::SwipeType::LEFT;
            GameObject& rightArea = world.CreateObject("RightArea");
            auto& right = rightArea.AddComponent<CatSwipeControl>();
            right.swipeType = CatSwipeControl::SwipeType::RIGHT;
            // The areas point at each other, so both must exist before either link can be set.
            left.otherSwipe = &right;
            right.otherSwipe = &left;
        };
    }
    // Stamps one pointer event with the current virtual time and runs a frame so that it is
    // handled. An x of 100 lands in the left area and 440 in the right.
    void Finger(ScriptedInput::Kind kind, int id, bool left) {
        const Vec2 at = left ? Vec2{100, 300} : Vec2{440, 300};
        host->Script({ScriptedInput::Pointer(host->VirtualTime(), kind, id, at)});
        Step();
    }
};

TEST_F(StartGateWithTouchAreas, FingersOnBothHalvesStartTheSong) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Finger(ScriptedInput::Kind::PointerDown, 1, true);
    Finger(ScriptedInput::Kind::PointerDown, 2, true);
    // Finger 1 goes while finger 2 stays, so the left half must remain pressed until the second
    // lift.
    Finger(ScriptedInput::Kind::PointerUp, 1, true);
    EXPECT_TRUE(controller->IsLeftActive());
    Finger(ScriptedInput::Kind::PointerUp, 2, true);
    EXPECT_FALSE(controller->IsLeftActive());
    Finger(ScriptedInput::Kind::PointerDown, 3, false);
    EXPECT_EQ(State(), GameState::ActionPhase);
    Finger(ScriptedInput::Kind::PointerDown, 4, true);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(startPlayingCalls, 1);
}

TEST_F(StartGateWithTouchAreas, TheMouseAloneStartsTheSongAsItCannotHoldBothHalves) {
    ASSERT_NO_FATAL_FAILURE(ReachReady());
    Finger(ScriptedInput::Kind::PointerDown, 7, true);
    EXPECT_EQ(State(), GameState::ActionPhase) << "one finger is not enough";
    // Lifts the ordinary finger first, so that the mouse press below is the only pointer down when
    // the song starts.
    Finger(ScriptedInput::Kind::PointerUp, 7, true);
    Finger(ScriptedInput::Kind::PointerDown, Input::kMousePointerId, true);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(startPlayingCalls, 1);
}

}  // namespace
}  // namespace mivo::score_test
