// What the machine tells many parts and asks one: every listener hears, one
// listener going leaves the others, and a question keeps its first provider.
#include <gtest/gtest.h>

#include "states_fixture.h"

namespace mivo {
namespace {

using S = GameState;

// Drives one machine with two helpers and checks who hears a signal and who answers a question.
// Fail and AfterAMiss each put the machine straight into a starting state, so a test can repeat
// them. Registrations live as long as their Subscription, and resetting one makes that listener or
// provider go.
class FlowListenersTest : public StatesFixture {
protected:
    void Fail() {
        // Set anew on each call: the first call ends in Failed, and Failed does not lead to
        // Failed.
        StatesManagerTestPeer::PutInState(*machine, S::ShowRevive, S::Playing);
        machine->ChangeToFailed();
    }
    S AfterAMiss() {
        engine.GetTime().SetTimeScale(1);
        StatesManagerTestPeer::PutInState(*machine, S::Playing, S::ActionPhase);
        machine->ChangeToMissed();
        RunSeconds(2.1);
        return machine->GAMESTATE();
    }
};

TEST_F(FlowListenersTest, TwoListenersBothHearAndOneGoingLeavesTheOther) {
    int analytics = 0;
    int screen = 0;
    Subscription first = StatesManager::OnSongFail.Subscribe([&] { ++analytics; });
    Subscription second = StatesManager::OnSongFail.Subscribe([&] { ++screen; });
    Fail();
    EXPECT_EQ(analytics, 1);
    EXPECT_EQ(screen, 1) << "a second listener does not replace the first";

    first.Reset();  // its owner goes or resets
    Fail();
    EXPECT_EQ(analytics, 1);
    EXPECT_EQ(screen, 2) << "one owner's reset must not wipe another's listener";
}

TEST_F(FlowListenersTest, AQuestionKeepsItsFirstProviderAndFallsBackWhenItGoes) {
    Subscription controller = StatesManager::CurrentLifes.Provide([] { return 0; });
    {
        ScopedLogCapture log;
        // The refused provider's 5 would lead to Continue, the kept 0 leads to ShowRevive. The
        // inactive Subscription also ends here, which must not remove the first provider.
        Subscription intruder = StatesManager::CurrentLifes.Provide([] { return 5; });
        EXPECT_FALSE(intruder.Active());
        EXPECT_EQ(log.Count(LogSeverity::Error), 1u) << "providing twice is a bug and says so";
    }
    EXPECT_EQ(AfterAMiss(), S::ShowRevive) << "the first provider still answers: no lives left";

    controller.Reset();
    ScopedLogCapture log;
    EXPECT_EQ(AfterAMiss(), S::Continue) << "with no provider the machine takes its documented course";
    EXPECT_TRUE(log.Contains("No gameplay scene controller to count the lives left"));
}

}  // namespace
}  // namespace mivo
