// The app going to the background and coming back, in each state where it
// matters: the time scale, the suspend signal the song player acts on, and the
// state the player comes back to.

#include <ostream>
#include <string>
#include <vector>

#include "platform/log/platform_log.h"
#include "states_fixture.h"

namespace mivo {
namespace {

using S = GameState;

struct FocusCase {
    const char* name;
    S state;                 // where focus is lost
    bool songEndPending;     // the last note is eaten, the end of the song is on its way
    bool songEndsWhileAway;  // the song player's OnSongEnd arrives while the app is away
    // Right after focus is lost:
    float scaleAway;
    std::vector<bool> signalsAway;
    // 0.2 s after focus is back:
    S stateBack;
    std::vector<bool> signalsBack;
    bool pausedBack;
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusTest : public StatesFixture {
protected:
    FocusTest()
        : m_signals(StatesManager::OnAppSuspended.Subscribe([this](bool suspended) { signals.push_back(suspended); })),
          m_lives(StatesManager::CurrentLifes.Provide([] { return 3; })),
          m_songEndPending(StatesManager::IsSongEndPending.Provide([this] { return songEndPending; })) {}

    void Reach(S state) {
        switch (state) {
            case S::ActionPhase:
                ReachActionPhase();
                break;
            case S::Paused:
                ReachActionPhase();
                machine->PauseGame();
                break;
            case S::Continue:
                ReachPlaying();
                machine->ChangeToMissed();
                RunSeconds(2.1);
                break;
            default:
                ReachPlaying();
                break;
        }
        ASSERT_EQ(machine->GAMESTATE(), state);
    }

    std::vector<bool> signals;
    bool songEndPending = false;

private:
    Subscription m_signals;
    Subscription m_lives;
    Subscription m_songEndPending;
};

class FocusTableTest : public FocusTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTableTest, FocusLostAndRegained) {
    const FocusCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Reach(c.state));
    songEndPending = c.songEndPending;
    ScopedLogCapture log;

    engine.SetFocus(false);
    EXPECT_EQ(engine.GetTime().TimeScale(), c.scaleAway);
    EXPECT_EQ(signals, c.signalsAway);
    EXPECT_EQ(machine->GAMESTATE(), c.state);
    RunSeconds(1.0);
    if (c.songEndsWhileAway) {
        songEndPending = false;
        machine->OnSongEnd();
    }

    engine.SetFocus(true);
    RunSeconds(0.2);
    EXPECT_EQ(machine->GAMESTATE(), c.stateBack);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(signals, c.signalsBack);
    EXPECT_EQ(machine->IsGamePaused(), c.pausedBack);
    EXPECT_FALSE(machine->PausedByAppSuspended());
    EXPECT_FALSE(log.Contains("Cannot change state")) << "no refused change on the way back";

    if (c.songEndPending && !c.songEndsWhileAway) {
        // The end of the song still arrives and is accepted.
        songEndPending = false;
        machine->OnSongEnd();
        EXPECT_EQ(machine->GAMESTATE(), S::Complete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, FocusTableTest,
    ::testing::Values(
        FocusCase{"ActionPhase", S::ActionPhase, false, false, 1, {}, S::ActionPhase, {}, false},
        FocusCase{"Paused", S::Paused, false, false, 1, {}, S::Paused, {}, true},
        FocusCase{"Continue", S::Continue, false, false, 1, {}, S::Continue, {}, true},
        FocusCase{"Playing", S::Playing, false, false, 0, {true}, S::Paused, {true, false}, true},
        // Paused refuses Complete, so a pause now would keep the song from ending.
        FocusCase{"PlayingSongEndPending", S::Playing, true, false, 0, {true}, S::Playing, {true, false}, false},
        // The end arrived while away: nothing is left to pause.
        FocusCase{"PlayingSongEndsWhileAway", S::Playing, true, true, 0, {true}, S::Complete, {true, false}, false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(FocusTest, TheGameStaysFrozenForATenthOfASecondAfterTheReturnAndALossThenKeepsItFrozen) {
    ASSERT_NO_FATAL_FAILURE(Reach(S::Playing));
    engine.SetFocus(false);
    engine.SetFocus(true);
    RunSeconds(0.05);
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);

    // Away again before the pause: still frozen, and the song player is not told twice.
    engine.SetFocus(false);
    RunSeconds(0.3);
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(signals, std::vector<bool>{true});

    engine.SetFocus(true);
    RunSeconds(0.05);
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    RunSeconds(0.1);
    EXPECT_EQ(machine->GAMESTATE(), S::Paused);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(signals, (std::vector<bool>{true, false}));
}

TEST_F(FocusTest, AfterTheReturnThePauseScreenResumesPlay) {
    ASSERT_NO_FATAL_FAILURE(Reach(S::Playing));
    engine.SetFocus(false);
    engine.SetFocus(true);
    RunSeconds(0.2);
    ASSERT_EQ(machine->GAMESTATE(), S::Paused);
    EXPECT_TRUE(machine->ChangeToResume());
    machine->StartPlaying();
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    EXPECT_FALSE(machine->IsGamePaused());
}

}  // namespace
}  // namespace mivo
