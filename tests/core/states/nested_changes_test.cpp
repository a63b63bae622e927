// A listener of OnGameStateChanged that requests a change (the menu canvas turns
// Paused into Resume during the tutorial) must not make later listeners hear the
// new state before the one that caused it.

#include <string>
#include <utility>
#include <vector>

#include "platform/log/platform_log.h"
#include "states_fixture.h"

namespace mivo {
namespace {

using S = GameState;

// What one listener heard: the announced state and the machine's state at that moment.
using Heard = std::vector<std::pair<S, S>>;

class NestedChangesTest : public StatesFixture {
protected:
    Subscription Listen(Heard& heard, std::function<void(S)> reaction = {}) {
        return StatesManager::OnGameStateChanged.Subscribe([this, &heard, reaction](S s) {
            heard.emplace_back(s, machine->GAMESTATE());
            if (reaction) reaction(s);
        });
    }
};

TEST_F(NestedChangesTest, EveryListenerHearsNestedChangesInTheOrderTheyWereMade) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Heard first, second, third;
    bool resumeAccepted = false;
    // First listener: Paused -> Resume. Third listener: Resume -> Playing (a change
    // nested in a nested one).
    Subscription a = Listen(first, [&](S s) {
        if (s == S::Paused) resumeAccepted = machine->ChangeToResume();
    });
    Subscription b = Listen(second);
    Subscription c = Listen(third, [&](S s) {
        if (s == S::Resume) machine->StartPlaying();
    });

    machine->PauseGame();

    const Heard expected = {{S::Paused, S::Paused}, {S::Resume, S::Resume}, {S::Playing, S::Playing}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    EXPECT_EQ(third, expected);
    EXPECT_TRUE(resumeAccepted);
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
    EXPECT_EQ(machine->LASTSTATE(), S::Resume);
}

// A nested request is judged against the state the machine will be in once the
// changes already queued are delivered; a queued Home locks like an entered one.
struct QueuedCase {
    const char* name;
    S firstRequest;   // made by the first listener on hearing Paused
    S secondRequest;  // made by the second listener on hearing Paused
    bool secondAccepted;
    const char* secondLine;
    std::vector<S> heard;
};

TEST_F(NestedChangesTest, ANestedRequestIsJudgedAgainstTheStateAfterTheQueuedChanges) {
    const std::vector<QueuedCase> cases = {
        // Paused -> Home would be fine, but after the queued Resume it is not.
        {"after queued Resume",
         S::Resume,
         S::Home,
         false,
         "Cannot change state from Resume to Home according to State Map.",
         {S::Paused, S::Resume}},
        {"after queued Resume, allowed",
         S::Resume,
         S::Playing,
         true,
         "StatesManager Game State changes from: Resume to Playing",
         {S::Paused, S::Resume, S::Playing}},
        // Home -> Settings is in the map: only the lock of the queued Home refuses it.
        {"after queued Home", S::Home, S::Settings, false, "Cannot change state from Home", {S::Paused, S::Home}},
    };
    for (const QueuedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatesManagerTestPeer::PutInState(*machine, S::ActionPhase, S::Home);
        Heard first, second;
        bool secondResult = !c.secondAccepted;
        Subscription a = Listen(first, [&](S s) {
            if (s == S::Paused) StatesManagerTestPeer::Request(*machine, c.firstRequest);
        });
        Subscription b = Listen(second, [&](S s) {
            if (s == S::Paused) secondResult = StatesManagerTestPeer::Request(*machine, c.secondRequest);
        });
        ScopedLogCapture log;

        machine->PauseGame();

        EXPECT_EQ(secondResult, c.secondAccepted);
        EXPECT_TRUE(HasLine(log, c.secondLine));
        std::vector<S> heardFirst, heardSecond;
        for (const auto& h : first) heardFirst.push_back(h.first);
        for (const auto& h : second) heardSecond.push_back(h.first);
        EXPECT_EQ(heardFirst, c.heard);
        EXPECT_EQ(heardSecond, c.heard);
        EXPECT_EQ(machine->GAMESTATE(), c.heard.back());
    }
}

TEST_F(NestedChangesTest, ARequestAfterTheDeliveryIsHandledAtOnceAgain) {
    ASSERT_NO_FATAL_FAILURE(ReachActionPhase());
    Heard heard;
    Subscription a = Listen(heard, [&](S s) {
        if (s == S::Paused) machine->ChangeToResume();
    });
    machine->PauseGame();
    a.Reset();
    // Nothing is left queued: a plain request goes through and is heard at once.
    StateRecorder recorder;
    machine->StartPlaying();
    EXPECT_EQ(recorder.states, std::vector<S>{S::Playing});
    EXPECT_EQ(machine->GAMESTATE(), S::Playing);
}

}  // namespace
}  // namespace mivo
