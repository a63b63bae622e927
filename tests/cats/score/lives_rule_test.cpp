// The lives rule: what a note falling past the floor costs, how the icon row
// follows, and when lives are counted afresh.

#include <string>
#include <vector>

#include "score_fixture.h"

namespace mivo::score_test {
namespace {

// The misses of one case run in order on the same controller, so each expected value is the
// running state after this miss, not the change it makes. In "ThreeLives" the lives read 2, 1, 0.
struct Miss {
    double timeMs;
    bool isLast;
    GameState expectedState;  // right after the miss
    int expectedLives;
    int expectedActiveIcons;
};

struct LivesCase {
    std::string name;
    int lifeCount;
    // Counted in seconds, while the misses are in milliseconds: 2 here forgives misses less than
    // 2000 ms after the last costly one.
    float invincibleTime;
    bool tutorial;
    // Icons visible before any miss. It can differ from lifeCount: one life shows 0 icons.
    int expectedShownIcons;
    std::vector<Miss> misses;
};

// googletest prints the parameter with this operator when a case fails; without it the message
// would hold a dump of raw bytes. It must stay in the namespace of LivesCase to be found.
std::ostream& operator<<(std::ostream& out, const LivesCase& c) { return out << c.name; }

// ScoreFixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LivesRuleTable : public ScoreFixture, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(LivesRuleTable, EachMissGivesTheListedStateLivesAndIcons) {
    const LivesCase& c = GetParam();
    // Both settings are written before ReachPlaying loads the scene, so that the first count of
    // lives and icons already uses them.
    SettingManager::SetInt(SettingName::LifeCount, c.lifeCount);
    SettingManager::SetFloat(SettingName::InvincibleTime, c.invincibleTime);
    if (c.tutorial) UseSongs(Song("tutorial", true));
    // An ASSERT inside a helper leaves only that helper. This wrapper ends the test as well, so no
    // later line runs on a scene that never reached Playing.
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    EXPECT_EQ(controller->CurrentLifes(), c.lifeCount);
    EXPECT_EQ(lifeManager->ShownCount(), c.expectedShownIcons);

    for (std::size_t i = 0; i < c.misses.size(); ++i) {
        const Miss& miss = c.misses[i];
        SCOPED_TRACE("miss " + std::to_string(i) + " at " + std::to_string(miss.timeMs) + " ms");
        // A costly miss leaves the machine in Missed, and play has to resume before the next note
        // may fall. A forgiven miss stays in Playing and needs nothing.
        if (State() == GameState::Missed) {
            ASSERT_NO_FATAL_FAILURE(BackToPlaying());
        }
        // Nothing here leads out of ShowRevive, so a miss that expects it has to be the last one
        // of its case; a further one would stop at this check.
        ASSERT_EQ(State(), GameState::Playing);
        TestNote& note = HitFloor(miss.timeMs, miss.isLast);
        // The note hears of the floor exactly once, whether the miss was costly, forgiven or in
        // the tutorial.
        EXPECT_EQ(note.floorContacts, 1);
        // Read with no frame in between: state, lives and icons must all have changed by the time
        // ObjectHitFloor returns.
        EXPECT_EQ(State(), miss.expectedState);
        EXPECT_EQ(controller->CurrentLifes(), miss.expectedLives);
        EXPECT_EQ(lifeManager->ActiveCount(), miss.expectedActiveIcons);
    }
}

constexpr auto P = GameState::Playing;
constexpr auto M = GameState::Missed;
constexpr auto R = GameState::ShowRevive;

// The grace window starts again at each costly miss. In "GraceOfTwoSeconds" the miss at 5000 ms
// costs a life, so the one at 6999 ms is measured from there: 1999 ms, just inside the 2000 and
// forgiven.
INSTANTIATE_TEST_SUITE_P(
    Cases, LivesRuleTable,
    ::testing::Values(
        LivesCase{"ThreeLives", 3, 0, false, 3, {{1000, false, M, 2, 2}, {2000, false, M, 1, 1}, {3000, false, R, 0, 0}}},
        // A single life shows no icon (there is nothing to count down).
        LivesCase{"OneLife", 1, 0, false, 0, {{1000, false, R, 0, 0}}},
        // The built-in default: the first costly miss offers the revive.
        LivesCase{"NoLives", 0, 0, false, 0, {{1000, false, R, 0, 0}}},
        // Notes before the last costly one pass the floor again after the rewind:
        // forgiven with the default InvincibleTime 0. One at the same time is not.
        LivesCase{"RewoundNotesForgiven", 3, 0, false, 3,
                  {{2000, false, M, 2, 2}, {1500, false, P, 2, 2}, {1999, false, P, 2, 2}, {2000, false, M, 1, 1}}},
        LivesCase{"InvincibleModeNeverCosts", 3, 10, false, 3,
                  {{1000, false, P, 3, 3}, {2000, false, P, 3, 3}, {3000, false, P, 3, 3}, {4000, false, P, 3, 3}}},
        // The last note is never forgiven, even in the invincible mode.
        LivesCase{"LastNoteAlwaysCosts", 2, 10, false, 2, {{1000, false, P, 2, 2}, {5000, true, M, 1, 1}}},
        // InvincibleTime 2 s: 1500 ms after the last costly miss is forgiven, 2000 ms
        // is not (nor is the first miss at 3000 ms: the last costly one is at 0).
        LivesCase{"GraceOfTwoSeconds", 3, 2, false, 3,
                  {{3000, false, M, 2, 2}, {4500, false, P, 2, 2}, {5000, false, M, 1, 1}, {6999, false, P, 1, 1}}},
        // The tutorial teaches: no miss costs a life and none offers the revive,
        // whatever LifeCount says.
        LivesCase{"TutorialWithoutLives", 0, 0, true, 0,
                  {{1000, false, M, 0, 0}, {2000, false, M, 0, 0}, {3000, true, M, 0, 0}}},
        LivesCase{"TutorialWithLives", 2, 0, true, 2, {{1000, false, M, 2, 2}, {2000, false, M, 2, 2}}}),
    [](const ::testing::TestParamInfo<LivesCase>& info) { return info.param.name; });

// LifeCount keeps its default of 0 here, which outside the tutorial would lead straight to the
// revive.
TEST_F(ScoreFixture, TutorialMissWithNoLivesGoesOnToContinueNotShowRevive) {
    UseSongs(Song("tutorial", true));
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    // Created only once Playing is reached, so the list begins with the state the miss causes.
    StateLog states;
    HitFloor(1000);
    // Missed lasts 2 s before Continue follows; the extra half second makes sure the change has
    // happened.
    RunSeconds(2.5);
    EXPECT_EQ(State(), GameState::Continue);
    // The whole sequence is compared because a brief ShowRevive on the way to Continue would not
    // show in the final state.
    EXPECT_EQ(states.states, (std::vector<GameState>{GameState::Missed, GameState::Continue}));
}

TEST_F(ScoreFixture, ForgivenAndCostlyMissesWriteTheirLines) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    {
        // Each miss gets a capture of its own, so a line written by the first cannot satisfy a
        // check on the second.
        ScopedLogCapture lines;
        TestNote& note = HitFloor(1000);
        EXPECT_FALSE(lines.Contains("Invincible"));
        EXPECT_TRUE(lines.Contains(note.GetGameObject().Name() + " On Player Lose health"));
    }
    ASSERT_NO_FATAL_FAILURE(BackToPlaying());
    ScopedLogCapture lines;
    // 500 ms lies before the costly miss at 1000 ms, so with the default InvincibleTime of 0 it is
    // forgiven. The "Lose health" line is still expected, so that line alone does not mean a life
    // was lost.
    TestNote& note = HitFloor(500);
    EXPECT_TRUE(lines.Contains("Invincible"));
    EXPECT_TRUE(lines.Contains(note.GetGameObject().Name() + " On Player Lose health"));
}

TEST_F(ScoreFixture, CostlyMissRemembersChartAndRealTime) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    // -1 marks that no costly miss has happened yet.
    EXPECT_EQ(controller->LastMissedRealTime(), -1);
    // Taken before the miss to give a lower bound, since the exact moment at which the controller
    // reads the clock is not fixed here.
    const double before = GetEngine().GetTime().RealtimeSinceStartup();
    HitFloor(1234.5);
    EXPECT_EQ(controller->LastMissedMidiTime(), 1234.5);
    EXPECT_GE(controller->LastMissedRealTime(), before);
}

// --- Impact sound -----------------------------------------------------------------------

TEST_F(ScoreFixture, ImpactSoundPlaysThroughTheSoundServiceAndObeysTheSoundOption) {
    // With these settings a miss is forgiven and the state stays Playing, so the second note can
    // fall without a rewind in between. It also shows that a forgiven miss makes the sound.
    SettingManager::SetInt(SettingName::LifeCount, 5);
    SettingManager::SetFloat(SettingName::InvincibleTime, 10);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ASSERT_TRUE(SettingManager::GetBool(SettingName::Sound));
    HitFloor(1000);
    EXPECT_EQ(PlaysOf("click_30ms"), 1);
    SettingManager::SetBool(SettingName::Sound, false);
    HitFloor(2000);
    // The count covers the whole test, so staying at 1 means the second miss added no play.
    EXPECT_EQ(PlaysOf("click_30ms"), 1) << "the impact sound played with Sound off";
}

// --- Lives counted afresh -------------------------------------------------------------------

TEST_F(ScoreFixture, LivesAndIconsFollowLifeCountChangedAfterSceneStart) {
    SettingManager::SetInt(SettingName::LifeCount, 2);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ASSERT_EQ(lifeManager->ShownCount(), 2);
    HitFloor(1000);
    ASSERT_EQ(controller->CurrentLifes(), 1);
    // The remote configuration arrives late and gives more lives.
    SettingManager::SetDefault(SettingName::LifeCount, 4);
    SettingManager::SetInt(SettingName::LifeCount, 4);
    RunSeconds(2.5);  // Missed -> Continue
    Machine().PauseGame();
    Machine().ChangeToHome(false);
    ASSERT_TRUE(RunUntilState(GameState::ActionPhase));
    EXPECT_EQ(controller->CurrentLifes(), 4);
    EXPECT_EQ(lifeManager->ShownCount(), 4);
    EXPECT_EQ(lifeManager->ActiveCount(), 4);
    Step();  // the old row is gone at the end of the frame
    // Counts the children of the object, not the listed icons: an old icon dropped from the list
    // but still attached would show up here.
    EXPECT_EQ(lifeManager->GetTransform().Children().size(), 4u);
}

TEST_F(ScoreFixture, RestartAfterFailedGivesFullLives) {
    // With one life the first miss leads to ShowRevive, from where the run can be failed.
    SettingManager::SetInt(SettingName::LifeCount, 1);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    HitFloor(1000);
    ASSERT_EQ(State(), GameState::ShowRevive);
    Machine().ChangeToFailed();
    // Changed between failing and restarting, so the 3 lives expected below can only come from
    // reading the setting again.
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_TRUE(Machine().ChangeToRestart());
    EXPECT_EQ(controller->CurrentLifes(), 3);
    EXPECT_EQ(lifeManager->ActiveCount(), 3);
    // The miss at 1000 ms must be forgotten; otherwise the notes before that time would be
    // forgiven in the new run.
    EXPECT_EQ(controller->LastMissedMidiTime(), 0);
}

TEST_F(ScoreFixture, ResetGameRestoresLivesAndIcons) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    HitFloor(1000);
    ASSERT_NO_FATAL_FAILURE(BackToPlaying());
    HitFloor(2000);
    ASSERT_EQ(lifeManager->ActiveCount(), 1);
    // Makes sure somebody listens before the event is raised by hand; with no listener the raise
    // would do nothing.
    ASSERT_EQ(StatesManager::OnResetGame.ListenerCount(), 1u);
    StatesManager::OnResetGame.Raise();
    EXPECT_EQ(controller->CurrentLifes(), 3);
    EXPECT_EQ(lifeManager->ActiveCount(), 3);
}

TEST_F(ScoreFixture, LastMissedChartTimeClearedByTheResetStates) {
    SettingManager::SetInt(SettingName::LifeCount, 5);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    HitFloor(4000);
    ASSERT_EQ(controller->LastMissedMidiTime(), 4000);
    // Long enough to pass the 2 s of Missed and arrive in Continue.
    RunSeconds(2.5);
    ASSERT_EQ(State(), GameState::Continue);
    EXPECT_EQ(controller->LastMissedMidiTime(), 4000) << "Continue keeps it: rewound notes are forgiven";
    Machine().PauseGame();
    Machine().ChangeToHome(false);
    // Checked without running a frame, so the time has to be cleared within the change to Home
    // itself.
    EXPECT_EQ(controller->LastMissedMidiTime(), 0);
}

// --- Hooks ----------------------------------------------------------------------------------

TEST_F(ScoreFixture, TheControllerAnswersWhileItLivesAndTheMachineFallsBackWhenItGoes) {
    SettingManager::SetInt(SettingName::LifeCount, 3);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ASSERT_EQ(StatesManager::OnResetGame.ListenerCount(), 1u);
    ASSERT_TRUE(StatesManager::CurrentLifes.Provided());
    ASSERT_TRUE(StatesManager::IsTutorialRunning.Provided());
    // Brings the lives to 2, which differs both from the starting count and from the fallback
    // asked with below.
    HitFloor(1000);
    // The argument of AskOr is the answer given when nobody provides one. Each call passes a value
    // other than the expected one, so the fallback cannot pass the check.
    EXPECT_EQ(StatesManager::CurrentLifes.AskOr(-1), 2);
    EXPECT_FALSE(StatesManager::IsTutorialRunning.AskOr(true));
    // Changes the current song without loading the scene again: the answer must follow the song at
    // the moment of asking.
    UseSongs(Song("tutorial", true));
    EXPECT_TRUE(StatesManager::IsTutorialRunning.AskOr(false));

    // "Other" builds nothing, so no new controller takes over the hooks that the old one gives up.
    GetEngine().Scenes().LoadScene("Other");
    Step();
    EXPECT_EQ(GameplaySceneManager::Instance(), nullptr);
    EXPECT_EQ(StatesManager::OnResetGame.ListenerCount(), 0u);
    EXPECT_FALSE(StatesManager::CurrentLifes.Provided());
    EXPECT_FALSE(StatesManager::IsTutorialRunning.Provided());
}

TEST_F(ScoreFixture, SecondControllerDestroysItselfAndLeavesTheAnswersToTheFirst) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    GameObject& extra = GetEngine().GetWorld().CreateObject("SecondController");
    extra.AddComponent<GameplaySceneManager>();
    // One frame lets the extra controller notice the first and its object be removed.
    Step();
    EXPECT_EQ(GameplaySceneManager::Instance(), controller);
    EXPECT_EQ(GetEngine().GetWorld().FindByName("SecondController"), nullptr);
    EXPECT_EQ(StatesManager::CurrentLifes.AskOr(-1), controller->CurrentLifes()) << "the first one still answers";
    // A count of 2 would mean the destroyed controller had left its own subscription behind.
    EXPECT_EQ(StatesManager::OnResetGame.ListenerCount(), 1u);
}

}  // namespace
}  // namespace mivo::score_test
