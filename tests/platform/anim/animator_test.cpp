// The state machine: transitions by triggers, bools, ints and clip progress,
// clip events calling named handlers, refused names.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// One frame as SkeletonAnimation runs it: transitions, then time.
void Frame(Animator& animator, AnimationState& state, float dt) {
    // Transitions see the clip time reached by the previous frame, and a clip started here already
    // gets this frame's dt. In the first case below "linear_turn" lasts 1 s and receives 0.1 + 0.5
    // + 0.5 = 1.1 s over three frames, yet Idle comes only in the fourth, when Update first sees
    // the finished play.
    animator.Update();
    state.Update(dt);
}

// One frame of a case: act changes the animator first, then the frame runs for dt seconds, then
// the state is compared.
struct Step {
    std::function<void(Animator&)> act;  // may be empty
    float dt;
    const char* state;  // expected after the frame
};

// The steps run in order on one animator, so a parameter set in an early step still holds in the
// later ones.
struct MachineCase {
    const char* name;
    std::vector<Step> steps;
};

// Several cases rest on the fixture's rules. With Go and Happy both set, Idle lists Turn before
// Wag, so Turn wins. Go set in Wag stays pending, because Wag only asks for Happy to be false, and
// is spent one frame after the return to Idle. Go set in Sad waits too, until Mood 3 meets the
// other half of that any-state rule. Reset has to restore Mood to 1, or the next Update would lead
// straight back to Sad.
const MachineCase kMachines[] = {
    {"a trigger moves once and is used up",
     {{[](Animator& a) { a.SetTrigger("Go"); }, 0.1f, "Turn"}, {{}, 0.5f, "Turn"}, {{}, 0.5f, "Turn"},
      {{}, 0.1f, "Idle"}, {{}, 0.1f, "Idle"}}},
    {"a reset trigger does nothing",
     {{[](Animator& a) { a.SetTrigger("Go"); a.ResetTrigger("Go"); }, 0.1f, "Idle"}}},
    {"a trigger set where nothing uses it waits for a state that does",
     {{[](Animator& a) { a.SetBool("Happy", true); }, 0.1f, "Wag"},
      {[](Animator& a) { a.SetTrigger("Go"); }, 0.1f, "Wag"},
      {[](Animator& a) { a.SetBool("Happy", false); }, 0.1f, "Idle"},
      {{}, 0.1f, "Turn"}}},
    {"a bool holds its state while true",
     {{[](Animator& a) { a.SetBool("Happy", true); }, 0.1f, "Wag"}, {{}, 5, "Wag"},
      {[](Animator& a) { a.SetBool("Happy", false); }, 0.1f, "Idle"}}},
    {"an int leads there from any state",
     {{[](Animator& a) { a.SetBool("Happy", true); }, 0.1f, "Wag"},
      {[](Animator& a) { a.SetInt("Mood", 2); }, 0.1f, "Sad"}}},
    {"all conditions must hold",
     {{[](Animator& a) { a.SetInt("Mood", 2); }, 0.1f, "Sad"},
      {[](Animator& a) { a.SetTrigger("Go"); }, 0.1f, "Sad"},
      {[](Animator& a) { a.SetInt("Mood", 3); }, 0.1f, "Idle"}}},
    {"one transition per frame",
     {{[](Animator& a) { a.SetTrigger("Go"); a.SetBool("Happy", true); }, 0.1f, "Turn"}}},
    {"play jumps whatever the transitions say",
     {{[](Animator& a) { EXPECT_TRUE(a.Play("Blank")); }, 0.1f, "Blank"}}},
    {"reset returns to the start and the defaults",
     {{[](Animator& a) { a.SetInt("Mood", 2); }, 0.1f, "Sad"},
      {[](Animator& a) { a.Reset(); EXPECT_EQ(a.GetInt("Mood"), 1); }, 0.1f, "Idle"}}},
};

class Machines : public testing::TestWithParam<MachineCase> {};

TEST_P(Machines, FollowTheirTransitions) {
    AnimationState state(anim_test::Fixture());
    // The animator plays its clips on this state, so the state is declared first and outlives it.
    // Construction alone enters the start state, which the next check reads before any frame has
    // run.
    Animator animator(anim_test::AnimatorFixture(), state);
    ASSERT_TRUE(animator.IsInState("Idle"));
    int frame = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("frame " + std::to_string(frame++));
        // Calling an empty std::function throws, so a step that only lets time pass skips the
        // call.
        if (step.act) step.act(animator);
        Frame(animator, state, step.dt);
        EXPECT_EQ(animator.CurrentStateName(), step.state);
        EXPECT_TRUE(animator.IsInState(step.state));
    }
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
// cases must differ in more than their spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, Machines, testing::ValuesIn(kMachines),
                         [](const auto& info) { return anim_test::TestName(info.param.name); });

// No time is advanced in this test: it reads the track entry as the state machine has just set it
// up, so the values come from the fixture's states and transitions alone.
TEST(Animator, PlaysEachStatesClipOnItsTrackWithItsMixAndSpeed) {
    AnimationState state(anim_test::Fixture());
    Animator animator(anim_test::AnimatorFixture(), state);
    ASSERT_NE(state.Current(0), nullptr);
    EXPECT_EQ(state.Current(0)->Name(), "still");
    EXPECT_EQ(animator.CurrentClipName(), "still");

    animator.SetTrigger("Go");
    animator.Update();
    // The entry is fetched again after each later Play, since a state change puts another entry on
    // the track.
    const TrackEntry* turn = state.Current(0);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->Name(), "linear_turn");
    EXPECT_FALSE(turn->loop);
    // The 0.5 is the "mix" of the transition from Idle to Turn, while loop comes from the Turn
    // state itself.
    EXPECT_FLOAT_EQ(turn->mixDuration, 0.5f);

    animator.Play("Wag");
    // The new speed has to reach the entry that is already playing, and it stays for states
    // entered later: Chewing gives no speed of its own, so it runs at 1 * 0.5.
    animator.SetSpeed(0.5f);
    EXPECT_FLOAT_EQ(state.Current(0)->timeScale, 1);  // the state's 2 times the animator's 0.5
    animator.Play("Chewing");
    EXPECT_FLOAT_EQ(state.Current(0)->timeScale, 0.5f);

    // A state without a clip leaves its track empty.
    animator.Play("Blank");
    EXPECT_EQ(state.Current(0), nullptr);
    EXPECT_EQ(animator.CurrentClipName(), "");
}

TEST(Animator, ClipEventsCallTheirHandlersOncePerPass) {
    AnimationState state(anim_test::Fixture());
    Animator animator(anim_test::AnimatorFixture(), state);
    int bites = 0;
    Subscription onBite = animator.OnCall("bite", [&] { ++bites; });
    ScopedLogCapture log;
    animator.SetTrigger("Chew");
    // A zero frame enters Chewing without moving its clip, and "bites" has no key at 0, so the
    // counts below start from clip time 0.
    Frame(animator, state, 0);
    Frame(animator, state, 2.5f);  // bite at 0.25, 1.25, 2.25; blink has no handler
    EXPECT_EQ(bites, 3);
    // Clip time goes from 2.5 to 3.5 and passes the bite at 3.25. By now blink has come round at
    // 0.75, 1.75 and 2.75, yet the log may hold only one line about it.
    Frame(animator, state, 1);
    EXPECT_EQ(bites, 4);
    // The unhandled event is said once, at Info.
    EXPECT_EQ(log.Count(LogSeverity::Info), 1u);
    EXPECT_TRUE(log.Contains("'blink'"));
    // The log is checked before this, because from here on "bite" has no handler either. The next
    // frame passes the bite at 4.25 and the count must stay at 4.
    onBite.Reset();
    Frame(animator, state, 1);
    EXPECT_EQ(bites, 4);
}

TEST(Animator, RefusesUnknownNamesAndKindsLeavingTheMachineAsItWas) {
    AnimationState state(anim_test::Fixture());
    Animator animator(anim_test::AnimatorFixture(), state);
    // In order: a name that does not exist, a bool used as a trigger, an int used as a bool, a
    // trigger used as an int, an unknown state, and a known state on a layer the machine does not
    // have.
    const std::function<void()> misuses[] = {
        [&] { animator.SetTrigger("Gone"); },
        [&] { animator.SetTrigger("Happy"); },
        [&] { animator.SetBool("Mood", true); },
        [&] { animator.SetInt("Go", 2); },
        [&] { EXPECT_FALSE(animator.Play("Nowhere")); },
        [&] { EXPECT_FALSE(animator.Play("Idle", 3)); },
    };
    // The calls share one animator, so a change left behind by one of them would also show up in
    // those after it.
    for (const auto& misuse : misuses) {
        ScopedLogCapture log;
        misuse();
        EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
        EXPECT_TRUE(log.Contains("test/arm_animator"));
        // The frame brings a wrongly accepted value to light: Go would lead to Turn, and Happy to
        // Wag.
        Frame(animator, state, 0.1f);
        EXPECT_TRUE(animator.IsInState("Idle"));
        EXPECT_EQ(animator.GetInt("Mood"), 1);
    }
    // Asking about a layer that does not exist gives false and an empty name.
    EXPECT_FALSE(animator.IsInState("Idle", 1));
    EXPECT_EQ(animator.CurrentStateName(1), "");
}

TEST(Animator, AStateWhoseClipTheSkeletonLacksIsNamedOnceAndPlaysNothing) {
    nlohmann::json json = anim_test::AnimatorFixtureJson();
    // Index 4 is Sad. The loader sees no skeleton and so accepts the name; the clip can only be
    // missed once the animator is built with both.
    json["layers"][0]["states"][4]["animation"] = "sulk";
    const auto data = LoadAnimatorData(json, "test/arm_animator");
    ASSERT_NE(data, nullptr);
    AnimationState state(anim_test::Fixture());
    ScopedLogCapture log;
    Animator animator(data, state);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains("'sulk'"));
    animator.Play("Sad");
    // Idle's "still" was on the track before, so a null entry shows that entering Sad cleared it.
    // The count below stays at 1 because playing the state does not warn again.
    EXPECT_EQ(state.Current(0), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

// The field text is the start of the expected message after the file name, and breakIt spoils one
// thing in an otherwise valid file.
struct BrokenAnimator {
    const char* field;
    std::function<void(nlohmann::json&)> breakIt;
};

TEST(AnimatorLoader, RefusesABrokenFileNamingTheField) {
    using nlohmann::json;
    // Indexes follow the fixture's order from 0. Some cases break a rule indirectly: states[2] is
    // Wag, whose "is" no longer fits once its parameter becomes the int Mood; fromAny[0] already
    // has "equals", so "below" makes two comparisons; a copied layer brings track 0 with it a
    // second time.
    const BrokenAnimator cases[] = {
        {"mivoAnimator: is missing", [](json& j) { j.erase("mivoAnimator"); }},
        {"layers: should hold at least one layer", [](json& j) { j["layers"] = json::array(); }},
        {"parameters[1].name: another parameter is named 'Go'", [](json& j) { j["parameters"][1]["name"] = "Go"; }},
        {"parameters[0].default: a trigger starts unset", [](json& j) { j["parameters"][0]["default"] = true; }},
        {"parameters[2].type: should be \"trigger\"", [](json& j) { j["parameters"][2]["type"] = "float"; }},
        {"layers[0].start: no state named 'Sleep'", [](json& j) { j["layers"][0]["start"] = "Sleep"; }},
        {"layers[0].states[1].name: another state is named 'Idle'",
         [](json& j) { j["layers"][0]["states"][1]["name"] = "Idle"; }},
        {"layers[0].states[0].transitions[0].to: no state named 'Spin'",
         [](json& j) { j["layers"][0]["states"][0]["transitions"][0]["to"] = "Spin"; }},
        {"layers[0].states[0].transitions[0].when[0]: no parameter named 'Og'",
         [](json& j) { j["layers"][0]["states"][0]["transitions"][0]["when"][0] = "Og"; }},
        {"layers[0].states[0].transitions[0]: needs \"when\" or \"afterPlays\"",
         [](json& j) { j["layers"][0]["states"][0]["transitions"][0].erase("when"); }},
        {"layers[0].states[2].transitions[0].when[0].is: only a bool",
         [](json& j) { j["layers"][0]["states"][2]["transitions"][0]["when"][0]["param"] = "Mood"; }},
        {"layers[0].fromAny[0].when[0]: holds more than one comparison",
         [](json& j) { j["layers"][0]["fromAny"][0]["when"][0]["below"] = 4; }},
        {"layers[0].fromAny[1].when[1]: 'Mood' is an int",
         [](json& j) { j["layers"][0]["fromAny"][1]["when"][1] = "Mood"; }},
        {"layers[0].states[2].speed: should be above 0", [](json& j) { j["layers"][0]["states"][2]["speed"] = 0; }},
        {"layers[1].track: another layer plays on this track",
         [](json& j) { j["layers"].push_back(j["layers"][0]); }},
        {"layers[0].states[0].loops: is not a field", [](json& j) { j["layers"][0]["states"][0]["loops"] = true; }},
    };
    for (const BrokenAnimator& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for each case keeps an earlier break from being the one reported.
        json broken = anim_test::AnimatorFixtureJson();
        c.breakIt(broken);
        ScopedLogCapture log;
        std::string error;
        EXPECT_EQ(LoadAnimatorData(broken, "test/arm_animator", &error), nullptr);
        EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
        // With a start position of 0, rfind matches only at the very beginning, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(error.rfind(std::string("test/arm_animator: ") + c.field, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace mivo
