// When the mouth may eat: only in Playing, and not while a rewind brings the
// notes back. Each case runs a script of state changes, rewinds and waits and
// then offers the cat a note; the mouth must eat it exactly when it is open.

#include <cmath>
#include <ostream>
#include <vector>

#include "eat_fixture.h"
#include "platform/engine/time.h"

namespace mivo::eat_test {
namespace {

struct Step {
    enum class Kind { State, Rewind, WaitReal, TimeScale };
    Kind kind;
    GameState state = GameState::None;
    double value = 0;

    static Step To(GameState s) { return {Kind::State, s, 0}; }
    static Step RewindOf(double seconds) { return {Kind::Rewind, GameState::None, seconds}; }
    static Step Wait(double seconds) { return {Kind::WaitReal, GameState::None, seconds}; }
    static Step Scale(double scale) { return {Kind::TimeScale, GameState::None, scale}; }
};

struct GateCase {
    const char* name;
    std::vector<Step> script;
    bool eats;
};

void PrintTo(const GateCase& gateCase, std::ostream* out) { *out << gateCase.name; }

class EatingGate : public EatFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(EatingGate, MouthEatsOnlyWhenOpen) {
    CatParts& cat = AddCat(true);
    Watch(cat);
    Frame();
    for (const Step& step : GetParam().script) {
        switch (step.kind) {
            case Step::Kind::State: ChangeState(step.state); break;
            case Step::Kind::Rewind: StartRewind(static_cast<float>(step.value)); break;
            case Step::Kind::TimeScale: engine->GetTime().SetTimeScale(static_cast<float>(step.value)); break;
            case Step::Kind::WaitReal: Frames(static_cast<int>(std::lround(step.value / kFrame))); break;
        }
    }
    EXPECT_EQ(cat.mouth->IsCheckingEating(), GetParam().eats);

    JournalNote& note = AddNote(1, {-2.5f, -2.9f});
    Frame();
    EXPECT_EQ(CountOf("note.enter"), GetParam().eats ? 1 : 0);
    EXPECT_EQ(CountOf("OnCatEatANote"), GetParam().eats ? 1 : 0);
    (void)note;
}

using S = Step;
using G = GameState;

INSTANTIATE_TEST_SUITE_P(
    Script, EatingGate,
    ::testing::Values(
        GateCase{"Playing", {S::To(G::Playing)}, true},
        GateCase{"Home", {S::To(G::Playing), S::To(G::Home)}, false},
        GateCase{"ActionPhase", {S::To(G::ActionPhase)}, false},
        GateCase{"Paused", {S::To(G::Playing), S::To(G::Paused)}, false},
        GateCase{"Missed", {S::To(G::Playing), S::To(G::Missed)}, false},
        GateCase{"ShowRevive", {S::To(G::Playing), S::To(G::ShowRevive)}, false},
        GateCase{"Complete", {S::To(G::Playing), S::To(G::Complete)}, false},
        GateCase{"Failed", {S::To(G::Playing), S::To(G::Failed)}, false},
        // After a miss the game waits in Continue for the player's touch.
        GateCase{"ContinueBeforeTheTouch", {S::To(G::Playing), S::To(G::Missed), S::To(G::Continue)}, false},
        GateCase{"ResumeBeforeTheTouch", {S::To(G::Playing), S::To(G::Paused), S::To(G::Resume)}, false},
        GateCase{"ReviveBeforeTheTouch", {S::To(G::ShowRevive), S::To(G::Revive)}, false},
        // Rewind of d = 1 s: shut at once, open again d + 0.1 s of real time later...
        GateCase{"RewindStartShutsTheMouth", {S::To(G::Playing), S::RewindOf(1.0)}, false},
        GateCase{"RewindStillRunningAt1_05", {S::To(G::Playing), S::RewindOf(1.0), S::Wait(1.05)}, false},
        GateCase{"RewindOverAt1_15InPlaying", {S::To(G::Playing), S::RewindOf(1.0), S::Wait(1.15)}, true},
        GateCase{"RewindOfHalfASecond", {S::To(G::Playing), S::RewindOf(0.5), S::Wait(0.65)}, true},
        // ...but only when the game is in Playing by then: the end of a rewind in
        // Continue leaves the mouth shut until the touch.
        GateCase{"RewindOverInContinueStaysShut",
                 {S::To(G::Missed), S::To(G::Continue), S::RewindOf(1.0), S::Wait(1.5)},
                 false},
        GateCase{"TouchAfterTheRewindOpens",
                 {S::To(G::Missed), S::To(G::Continue), S::RewindOf(1.0), S::Wait(1.5), S::To(G::Playing)},
                 true},
        // A touch during the rewind waits for its end.
        GateCase{"TouchDuringTheRewindWaits",
                 {S::To(G::Continue), S::RewindOf(1.0), S::Wait(0.5), S::To(G::Playing)},
                 false},
        GateCase{"TouchDuringTheRewindOpensAtItsEnd",
                 {S::To(G::Continue), S::RewindOf(1.0), S::Wait(0.5), S::To(G::Playing), S::Wait(0.7)},
                 true},
        GateCase{"PausedDuringTheRewindStaysShut",
                 {S::To(G::Playing), S::RewindOf(1.0), S::Wait(0.5), S::To(G::Paused), S::Wait(1.0)},
                 false},
        // A second rewind starts the wait again.
        GateCase{"SecondRewindRestartsTheWait",
                 {S::To(G::Playing), S::RewindOf(1.0), S::Wait(0.9), S::RewindOf(1.0), S::Wait(0.5)},
                 false},
        GateCase{"SecondRewindOver",
                 {S::To(G::Playing), S::RewindOf(1.0), S::Wait(0.9), S::RewindOf(1.0), S::Wait(1.2)},
                 true},
        // The wait is in real time: it ends while the game's time stands still.
        GateCase{"RewindWaitIgnoresTheTimeScale",
                 {S::To(G::Playing), S::RewindOf(1.0), S::Scale(0.0), S::Wait(1.2)},
                 true}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(EatFixture, LongNoteInTheMouthIsNotEatenDuringARewindAndAgainAfterIt) {
    CatParts& cat = AddCat(true);
    Watch(cat);
    ChangeState(GameState::Playing);
    JournalNote& note = AddNote(2, {-2.5f, -1.2f}, true, {0.7f, 4.0f});
    Frame();
    ASSERT_EQ(CountOf("long start"), 1);
    Frames(3);
    const int staysBefore = CountOf("note.stay");
    EXPECT_EQ(staysBefore, 3);

    StartRewind(1.0f);
    Frames(60);  // 1.0 s: still rewinding
    EXPECT_EQ(CountOf("note.stay"), staysBefore) << "no stays while the song rewinds";

    Frames(9);  // past 1.1 s
    EXPECT_GT(CountOf("note.stay"), staysBefore);
    EXPECT_EQ(CountOf("long start"), 1);
    (void)note;
}

TEST_F(EatFixture, MouthBuiltWhileTheGameWaitsTakesTheMachinesState) {
    // A state machine that is in ActionPhase when the cat wakes: the mouth's
    // initial "on" must not let the cat eat before the first Playing.
    GameObject& machineObject = GetWorld().CreateObject("StatesManager");
    StatesManager& machine = machineObject.AddComponent<StatesManager>();
    Frame();
    ASSERT_NE(machine.GAMESTATE(), GameState::Playing);
    CatParts& cat = AddCat(true);
    EXPECT_FALSE(cat.mouth->IsCheckingEating());
}

}  // namespace
}  // namespace mivo::eat_test
