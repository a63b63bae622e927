// The state machine's own timed steps (the Home lock, the wait after a miss), the
// reaction to scene loads, its one live instance, and its calls into the game.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "states_fixture.h"

namespace mivo {
namespace {

using S = GameState;

// Runs the machine frame by frame through its timed steps and scene loads, checking the state just
// before and just after each deadline. The Home lock lasts half a second and the wait after a miss
// two seconds, both in real time, so a time scale of 0 does not stop them. Tests enter a state
// either by loading a scene and running frames or through the peer, which skips the map. A
// StateRecorder made after the set-up hears only the changes under test.
class TimedFlowTest : public StatesFixture {};

TEST_F(TimedFlowTest, HomeRefusesEveryRequestForHalfASecondOfRealTimeThenMovesToActionPhase) {
    engine.GetTime().SetTimeScale(0);  // an ad is showing: the lock still runs out
    ScopedLogCapture log;
    LoadScene("Main");
    ASSERT_EQ(machine->GAMESTATE(), S::Home);
    EXPECT_TRUE(log.Contains("ChangeStateHomeToActionPhase"));
    StateRecorder recorder;

    const std::vector<std::function<bool()>> requests = {
        [&] { return machine->ChangeToSelectSkin(); },
        [&] { return machine->ChangeToShop(); },
        [&] { return machine->ChangeToRestart(); },
        [&] {
            // Acceptance is read from the state here: leaving Home would count as accepted.
            machine->ChangeToSettings();
            return machine->GAMESTATE() != S::Home;
        },
    };
    // Four requests, each after 0.1 s, spread the checks over the first 0.4 s of the lock; the 0.1
    // s after the loop completes the half second.
    for (const auto& request : requests) {
        RunSeconds(0.1);
        // Without the clear, the line left by an earlier request would satisfy the check for this
        // one.
        log.Clear();
        EXPECT_FALSE(request());
        // The whole line has to match. The map's refusal of Home to Restart begins with the same
        // words and goes on, so a search for a part of the line could not tell the two apart.
        EXPECT_TRUE(HasLine(log, "Cannot change state from Home")) << "refused by the lock, not by the map";
    }
    EXPECT_EQ(machine->GAMESTATE(), S::Home);
    EXPECT_TRUE(machine->StateLocked());
    EXPECT_TRUE(recorder.states.empty());

    RunSeconds(0.1);  // 0.5 s after entering Home
    EXPECT_EQ(machine->GAMESTATE(), S::ActionPhase);
    EXPECT_EQ(machine->LASTSTATE(), S::Home);
    EXPECT_FALSE(machine->StateLocked());
    EXPECT_EQ(recorder.states, std::vector<S>{S::ActionPhase});
}

TEST_F(TimedFlowTest, TheHomeLockDoesNotEndEarly) {
    LoadScene("Main");
    // At 60 frames a second this is 27 frames, three short of the half second; the 6 frames that
    // follow bring it to 33, just past the end.
    RunSeconds(0.45);
    EXPECT_EQ(machine->GAMESTATE(), S::Home);
    RunSeconds(0.1);
    EXPECT_EQ(machine->GAMESTATE(), S::ActionPhase);
}

// One row per answer to the lives question. The change from Continue to ShowRevive lies between 1
// and 0, and a negative count is treated like 0.
struct MissedCase {
    const char* name;
    std::optional<int> lives;  // empty: no gameplay scene controller
    S after;
    bool warns;
};

TEST_F(TimedFlowTest, AMissLeadsTwoSecondsOfRealTimeLaterToContinueOrShowRevive) {
    const std::vector<MissedCase> cases = {
        {"lives left", 2, S::Continue, false},
        {"one life left", 1, S::Continue, false},
        {"no lives left", 0, S::ShowRevive, false},
        {"below zero", -1, S::ShowRevive, false},
        {"no controller", std::nullopt, S::Continue, true},
    };
    for (const MissedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left the time scale at 0 and the machine in Continue or ShowRevive,
        // neither of which leads to Missed, so both are set again.
        engine.GetTime().SetTimeScale(1);
        StatesManagerTestPeer::PutInState(*machine, S::Playing, S::ActionPhase);
        // Declared inside the loop so that the provider goes before the next row. A question keeps
        // its first provider, so one left over would go on answering for the later rows. It stays
        // empty in the row without a controller.
        Subscription lives;
        if (c.lives) lives = StatesManager::CurrentLifes.Provide([n = *c.lives] { return n; });
        ScopedLogCapture log;

        machine->ChangeToMissed();
        // Stopping game time right after the miss shows that the wait counts real time: 1.9 s
        // later the state is still Missed, and at 2.1 s it has moved on.
        engine.GetTime().SetTimeScale(0);
        EXPECT_EQ(machine->GAMESTATE(), S::Missed);
        EXPECT_TRUE(machine->IsGamePaused());
        RunSeconds(1.9);
        EXPECT_EQ(machine->GAMESTATE(), S::Missed);
        RunSeconds(0.2);
        EXPECT_EQ(machine->GAMESTATE(), c.after);
        EXPECT_EQ(machine->LASTSTATE(), S::Missed);
        EXPECT_EQ(log.Contains("No gameplay scene controller"), c.warns);
    }
}

TEST_F(TimedFlowTest, TheWaitAfterAMissRunsEvenWhenMissedWasRefused) {
    // No earlier miss in this test has started a wait, so the later move to ShowRevive can only
    // come from the refused call below. The pause mark is set by that call as well.
    StatesManagerTestPeer::PutInState(*machine, S::Missed, S::Playing);
    Subscription lives = StatesManager::CurrentLifes.Provide([] { return 0; });
    machine->ChangeToMissed();  // Missed -> Missed is refused
    EXPECT_TRUE(machine->IsGamePaused());
    RunSeconds(2.1);
    EXPECT_EQ(machine->GAMESTATE(), S::ShowRevive);
}

// Each row starts in ActionPhase; reach takes the machine on from there, and from is checked
// before the reload so that a wrong set-up is not taken for a wrong reload.
struct ReloadCase {
    const char* name;
    std::function<void(StatesManager&)> reach;
    S from;
    bool forced;  // the map does not allow Home from there
};

TEST_F(TimedFlowTest, LoadingMainFromAnyStateEndsInHomeAndHalfASecondLaterInActionPhase) {
    const std::vector<ReloadCase> cases = {
        {"ActionPhase", [](StatesManager&) {}, S::ActionPhase, false},
        {"Paused", [](StatesManager& m) { m.PauseGame(); }, S::Paused, false},
        {"Playing", [](StatesManager& m) { m.StartPlaying(); }, S::Playing, true},
        {"Missed",
         [](StatesManager& m) {
             m.StartPlaying();
             m.ChangeToMissed();
         },
         S::Missed, true},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads Main again for every row, so this also has to work from the state the previous row
        // ended in.
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
        c.reach(*machine);
        ASSERT_EQ(machine->GAMESTATE(), c.from);
        // Made after the row's own set-up, so that only the changes caused by the reload are
        // recorded.
        StateRecorder recorder;
        ScopedLogCapture log;

        machine->ReloadScene();
        // ReloadScene only asks for the load; it takes place at the end of this frame, and the
        // machine enters Home then.
        engine.RunFrame(kFrame);

        EXPECT_TRUE(log.Contains("Loading Scene: Main"));
        EXPECT_EQ(machine->GAMESTATE(), S::Home);
        EXPECT_EQ(machine->LASTSTATE(), c.from);
        EXPECT_TRUE(machine->StateLocked());
        // Playing and Missed do not have Home in the map, yet a loaded scene must start there. The
        // machine enters it all the same and logs that it did; from ActionPhase and Paused the
        // line must be absent.
        EXPECT_EQ(log.Contains("which cannot go to Home: entering Home anyway"), c.forced);
        RunSeconds(0.6);
        // 0.6 s is enough for the Home lock to run out but too short for the two-second wait still
        // pending in the Missed row.
        EXPECT_EQ(recorder.states, (std::vector<S>{S::Home, S::ActionPhase}));
        RunSeconds(2.5);  // let a pending miss wait run out (it is refused from ActionPhase)
    }
}

TEST_F(TimedFlowTest, ReloadingMainDuringTheHomeLockRestartsTheLockWithOneMoveToActionPhase) {
    LoadScene("Main");
    RunSeconds(0.3);
    // The first Home was announced before this recorder existed, so the single Home it hears
    // belongs to the second load, even though the state was already Home.
    StateRecorder recorder;
    LoadScene("Main");
    EXPECT_EQ(recorder.states, std::vector<S>{S::Home}) << "the fresh scene hears Home";
    // If the first lock's timer were still running, it would have moved the machine to ActionPhase
    // 0.5 s after the first load, which is 0.2 s into this stretch.
    RunSeconds(0.4);  // 0.7 s after the first Home, 0.4 s after the second
    EXPECT_EQ(machine->GAMESTATE(), S::Home);
    // Long enough for a second, stray move to ActionPhase to show up in the recorded list.
    RunSeconds(1.2);
    EXPECT_EQ(recorder.states, (std::vector<S>{S::Home, S::ActionPhase}));
}

TEST_F(TimedFlowTest, OtherScenesGoHomeWithoutAResetAndTheLoadingAndStartUpScenesChangeNothing) {
    int resets = 0;
    Subscription counting = StatesManager::OnResetGame.Subscribe([&] { ++resets; });
    LoadScene("Loading");
    EXPECT_EQ(machine->GAMESTATE(), S::Loading);
    // The start-up scene comes before the game's flow: no Home, no ActionPhase after it.
    LoadScene("Splash");
    EXPECT_EQ(machine->GAMESTATE(), S::Loading);
    LoadScene("Gallery");
    EXPECT_EQ(machine->GAMESTATE(), S::Home);
    EXPECT_EQ(resets, 0);
}

TEST_F(TimedFlowTest, OneLiveMachineSurvivesSceneLoadsAndASecondCopyRemovesItself) {
    GameObject& copyObject = engine.GetWorld().CreateObject("SecondStatesManager");
    copyObject.AddComponent<StatesManager>();
    // The copy takes itself out within this one frame, object included, and the first machine
    // stays the instance.
    engine.RunFrame(kFrame);
    EXPECT_EQ(StatesManager::Instance(), machine);
    EXPECT_EQ(engine.GetWorld().FindByName("SecondStatesManager"), nullptr);

    LoadScene("Main");
    EXPECT_EQ(StatesManager::Instance(), machine);
    EXPECT_NE(engine.GetWorld().FindByName("StatesManager"), nullptr);
    EXPECT_EQ(machine->GAMESTATE(), S::Home) << "the copy must not have reacted to the load as well";

    // From here on the test asks only the static Instance, not the machine pointer, whose object
    // is being destroyed.
    engine.GetWorld().Destroy(machine->GetGameObject());
    engine.RunFrame(kFrame);
    EXPECT_EQ(StatesManager::Instance(), nullptr);
}

TEST_F(TimedFlowTest, RequestsTellTheGameInOrderAndGoOnWithNobodyListening) {
    std::vector<std::string> calls;
    std::vector<Subscription> listening;
    listening.push_back(
        StatesManager::OnSongParams.Subscribe([&](std::string_view location, std::string_view playType) {
            // The views are turned into strings because the list is read long after the callback
            // has returned.
            calls.push_back("songParams " + std::string(location) + " " + std::string(playType));
        }));
    listening.push_back(StatesManager::OnAdsLocation.Subscribe(
        [&](std::string_view location) { calls.push_back("ads " + std::string(location)); }));
    listening.push_back(StatesManager::OnResetGame.Subscribe([&] { calls.push_back("reset"); }));
    listening.push_back(
        StatesManager::OnFnEvent.Subscribe([&](std::string_view name) { calls.push_back("fn " + std::string(name)); }));
    listening.push_back(StatesManager::OnEnableNotes.Subscribe([&] { calls.push_back("notes"); }));
    listening.push_back(StatesManager::OnSongFail.Subscribe([&] { calls.push_back("fail"); }));
    listening.push_back(StatesManager::OnSongEnded.Subscribe([&] { calls.push_back("end"); }));
    // Captured by reference, so changing it between two requests changes the answer the machine
    // gets.
    bool tutorial = true;
    listening.push_back(StatesManager::IsTutorialRunning.Provide([&] { return tutorial; }));
    StateRecorder recorder;
    // Every part is told before the change is announced.
    Subscription mark = StatesManager::OnGameStateChanged.Subscribe(
        [&](S s) { calls.push_back("-> " + std::string(GameStateName(s))); });

    // The peer's jumps are not announced: the expected list has no entry for them, only for the
    // requests that follow.
    StatesManagerTestPeer::PutInState(*machine, S::Paused, S::Playing);
    machine->ChangeToHome(true);
    StatesManagerTestPeer::PutInState(*machine, S::Failed, S::ShowRevive);
    tutorial = false;
    machine->ChangeToHome(false);
    StatesManagerTestPeer::PutInState(*machine, S::Settings, S::Home);
    machine->ChangeToActionPhase(true);
    EXPECT_TRUE(StatesManager::IsReplayInActionPhase());
    machine->StartPlaying();
    StatesManagerTestPeer::PutInState(*machine, S::ShowRevive, S::Playing);
    machine->ChangeToFailed();
    StatesManagerTestPeer::PutInState(*machine, S::Playing, S::Continue);
    machine->OnSongEnd();

    // The first Home request, made with true during a tutorial, also sends the reset; the second,
    // with false and no tutorial, does not. In each group the arrow comes last, so a listener of
    // the state change can count on the other parts having been told.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "songParams home tutorial",
                         "ads home",
                         "reset",
                         "-> Home",
                         "songParams home home",
                         "ads home",
                         "-> Home",
                         "fn fn_song_ap",
                         "-> ActionPhase",
                         "ads gameplay",
                         "notes",
                         "-> Playing",
                         "fail",
                         "-> Failed",
                         "end",
                         "-> Complete",
                     }));
    // Complete does not lead to ActionPhase, so this request is refused by the map, yet the replay
    // mark still takes the new value.
    machine->ChangeToActionPhase(false);
    EXPECT_FALSE(StatesManager::IsReplayInActionPhase());

    // With nobody listening the same requests still change the state.
    listening.clear();
    // Clearing the list also removed the tutorial provider; what is left listens to state changes
    // only.
    StatesManagerTestPeer::PutInState(*machine, S::ShowRevive, S::Playing);
    machine->ChangeToFailed();
    EXPECT_EQ(machine->GAMESTATE(), S::Failed);
}

TEST_F(TimedFlowTest, PauseAndReviveOfferMarkTheGamePausedUntilPlayStartsAgain) {
    StatesManagerTestPeer::PutInState(*machine, S::Playing, S::ActionPhase);
    machine->ChangeToShowRevive();
    EXPECT_TRUE(machine->IsGamePaused());
    machine->ChangeToRevive();
    machine->StartPlaying();
    // The mark is clear at this point, so finding it set at the end proves that the refused pause
    // set it.
    EXPECT_FALSE(machine->IsGamePaused());
    // Set even when the change is refused (Complete -> Paused is not in the map).
    StatesManagerTestPeer::PutInState(*machine, S::Complete, S::Playing);
    machine->PauseGame();
    EXPECT_EQ(machine->GAMESTATE(), S::Complete);
    EXPECT_TRUE(machine->IsGamePaused());
}

}  // namespace
}  // namespace mivo
