/*
 * Checks which enter, stay and exit messages overlapping colliders cause, in what order, and at
 * which point of a frame. Each test places named bodies that write lines such as "cat.Enter(note)"
 * to one shared log, runs whole frames and compares the log after each. A frame runs the physics
 * step, then Update, then the teardown of destroyed objects, so the moment of a change decides
 * whether its exit comes in the same frame or the next. Later tests change the scene from inside
 * the callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "trigger_test_support.h"
#include "support/frame_step.h"

namespace mivo {
namespace {

using testing_physics::Body;
using testing_physics::Log;
using testing_physics::MakeBody;
using testing_physics::UpdateHook;

using test_support::kFrame;

class Triggers : public testing::Test {
protected:
    Log log;  // outlives the engine: teardown may still write to it
    Engine engine;
    // Both references are bound from engine, and members initialize in declaration order, so
    // engine has to stay above them.
    World& world = engine.GetWorld();
    PhysicsWorld& physics = engine.Physics();

    Body Make(const std::string& name, Vec2 position, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
        return MakeBody(world, log, name, position, size, parent);
    }
    // One frame; what was heard during it.
    Log Frame() {
        // Cleared in place, because the hooks and listeners keep writing to this same object.
        // Anything logged between two frames is dropped here too. The caller gets a copy that the
        // next frame cannot change.
        log.clear();
        engine.RunFrame(kFrame);
        return log;
    }
};

TEST_F(Triggers, EnterThenStayEachFrameThenExitOnce) {
    Make("cat", {0, 0});
    Body note = Make("note", {3, 0});
    UpdateHook& marker = world.CreateObject("marker").AddComponent<UpdateHook>();
    marker.onUpdate = [&] { log.push_back("Update"); };

    EXPECT_EQ(Frame(), (Log{"Update"}));
    // A unit box reaches 0.5 to each side of its position. At x = 3 the note began at 2.5, clear
    // of the cat's edge at 0.5; now it covers 0 to 1 and overlaps.
    note.object.GetTransform().SetPosition({0.5f, 0});
    // Sent by the step, before Update of the same frame.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)", "Update"}));
    EXPECT_EQ(Frame(), (Log{"cat.Stay(note)", "note.Stay(cat)", "Update"}));
    EXPECT_EQ(Frame(), (Log{"cat.Stay(note)", "note.Stay(cat)", "Update"}));
    note.object.GetTransform().SetPosition({-3, 0});
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)", "note.Exit(cat)", "Update"}));
    EXPECT_EQ(Frame(), (Log{"Update"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(Triggers, BoxesThatOnlyShareAnEdgeDoNotTouch) {
    Make("cat", {0, 0});
    Make("right", {1, 0});   // edges meet at x = 0.5
    Make("above", {0, 1});   // edges meet at y = 0.5
    // Reaches up to -0.49 on both axes while the cat starts at -0.5, so an overlap of 0.01 is
    // enough to count.
    Make("inside", {-0.99f, -0.99f});
    EXPECT_EQ(Frame(), (Log{"cat.Enter(inside)", "inside.Enter(cat)"}));
}

TEST_F(Triggers, OneStepSendsExitsThenEntersThenStays) {
    // Enabled before the cat, so it hears its pair with the cat first.
    Body early = Make("early", {100, 0});
    Make("cat", {0, 0}, {6, 1});
    Make("n1", {-2, 0});
    Body n2 = Make("n2", {2, 0});
    EXPECT_EQ(Frame(), (Log{"cat.Enter(n1)", "n1.Enter(cat)", "cat.Enter(n2)", "n2.Enter(cat)"}));

    n2.object.GetTransform().SetPosition({100, 5});
    // Covers -0.5 to 0.5, inside the wide cat but clear of n1, which ends at -1.5. Only one new
    // pair begins.
    early.object.GetTransform().SetPosition({0, 0});
    EXPECT_EQ(Frame(), (Log{"cat.Exit(n2)", "n2.Exit(cat)", "early.Enter(cat)", "cat.Enter(early)",
                            "cat.Stay(n1)", "n1.Stay(cat)"}));

    // Stays follow the order the pairs began, not where the boxes are now.
    n2.object.GetTransform().SetPosition({-2.5f, 0});
    // At -2.5 the box of n2 covers -3 to -2 and overlaps both the cat and n1, which starts at
    // -2.5. Its earlier pair with the cat has ended, so this is a new enter, and from the next
    // frame it ranks behind early's pair.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(n2)", "n2.Enter(cat)", "n1.Enter(n2)", "n2.Enter(n1)", "cat.Stay(n1)",
                            "n1.Stay(cat)", "early.Stay(cat)", "cat.Stay(early)"}));
    EXPECT_EQ(Frame(), (Log{"cat.Stay(n1)", "n1.Stay(cat)", "early.Stay(cat)", "cat.Stay(early)", "cat.Stay(n2)",
                            "n2.Stay(cat)", "n1.Stay(n2)", "n2.Stay(n1)"}));
}

TEST_F(Triggers, EveryLiveComponentOfBothObjectsHearsIt) {
    Make("cat", {0, 0});
    Body note = Make("note", {0, 0});
    note.object.AddComponent<testing_physics::TriggerListener>(log, "note2");
    // Disabled before the first step, so it must add no line. The cat still hears one enter
    // however many listeners the note has, since messages follow collider pairs.
    auto& off = note.object.AddComponent<testing_physics::TriggerListener>(log, "off");
    off.SetEnabled(false);
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)", "note2.Enter(cat)"}));
}

TEST_F(Triggers, CollidersOnTheSameObjectNeverMeet) {
    Body cat = Make("cat", {0, 0});
    // The offset puts this second box at 0 to 1, overlapping the first one at -0.5 to 0.5. The
    // note added below covers 0.4 to 1.4 and so reaches both.
    cat.object.AddComponent<Collider2D>(Vec2{1, 1}, Vec2{0.5f, 0});
    EXPECT_EQ(Frame(), Log{});
    Make("note", {0.9f, 0});
    // The note touches both boxes of the cat: one pair each.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)", "cat.Enter(note)", "note.Enter(cat)"}));
}

// A collider that stops taking part while it overlaps, and how it comes back.
struct EndingCase {
    const char* name;
    // Runs once from a hook's Update, which comes after the step of that frame has already sent
    // its stays.
    std::function<void(Body& note, GameObject& holder, World& world)> end;
    Log restOfThatFrame;  // after the Update that ended it
    Log nextFrame;
    std::function<void(Body& note, GameObject& holder)> undo;  // null when it cannot come back
};

// Triggers already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TriggersEnding : public Triggers, public testing::WithParamInterface<EndingCase> {};

TEST_P(TriggersEnding, OtherSideHearsExitOnceAndComingBackEntersAgain) {
    const EndingCase& param = GetParam();
    Make("cat", {0, 0});
    GameObject& holder = world.CreateObject("holder");
    Body note = Make("note", {0.5f, 0}, {1, 1}, &holder);
    UpdateHook& hook = world.CreateObject("hook").AddComponent<UpdateHook>();
    ASSERT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));

    bool ended = false;
    hook.onUpdate = [&] {
        // The hook runs in each later frame too. Without this flag the ending would be repeated on
        // a note that may already be destroyed.
        if (ended) return;
        ended = true;
        log.push_back("ended");
        param.end(note, holder, world);
    };
    // The pair was still whole when the step ran, so both stays come before the ending. What
    // follows depends on the case: nothing for a disabled collider, an exit at teardown for a
    // destroyed one.
    Log expected{"cat.Stay(note)", "note.Stay(cat)", "ended"};
    expected.insert(expected.end(), param.restOfThatFrame.begin(), param.restOfThatFrame.end());
    EXPECT_EQ(Frame(), expected) << param.name;
    EXPECT_EQ(Frame(), param.nextFrame) << param.name;
    EXPECT_EQ(physics.ContactCount(), 0u) << param.name;
    EXPECT_EQ(Frame(), Log{}) << param.name;

    // An empty std::function tests false. The destroyed cases stop here, as their note reference
    // must not be used again.
    if (!param.undo) return;
    param.undo(note, holder);
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"})) << param.name;
}

// Two things vary: when the exit comes and who hears it. Disabling or deactivating leaves it to
// the next step, destroying brings it in the teardown of the same frame. The note's side hears it
// only while its object and listener are live, as when just the collider is disabled or destroyed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggersEnding,
    testing::Values(
        // The note's listener is still live, so its own side hears the exit too.
        EndingCase{"DisableCollider", [](Body& n, GameObject&, World&) { n.collider.SetEnabled(false); }, {},
                   {"cat.Exit(note)", "note.Exit(cat)"},
                   [](Body& n, GameObject&) { n.collider.SetEnabled(true); }},
        EndingCase{"DeactivateObject", [](Body& n, GameObject&, World&) { n.object.SetActive(false); }, {},
                   {"cat.Exit(note)"}, [](Body& n, GameObject&) { n.object.SetActive(true); }},
        EndingCase{"DeactivateParent", [](Body&, GameObject& h, World&) { h.SetActive(false); }, {},
                   {"cat.Exit(note)"}, [](Body&, GameObject& h) { h.SetActive(true); }},
        // Destroyed pairs end during the teardown at the end of the same frame.
        EndingCase{"DestroyObject", [](Body& n, GameObject&, World& w) { w.Destroy(n.object); },
                   {"cat.Exit(note)"}, {}, nullptr},
        EndingCase{"DestroyParent", [](Body&, GameObject& h, World& w) { w.Destroy(h); }, {"cat.Exit(note)"}, {},
                   nullptr},
        EndingCase{"DestroyColliderOnly", [](Body& n, GameObject&, World&) { n.collider.Destroy(); },
                   {"cat.Exit(note)", "note.Exit(cat)"}, {}, nullptr},
        // Disabled first and destroyed before the next step: still exactly one exit.
        EndingCase{"DisableThenDestroy",
                   [](Body& n, GameObject&, World& w) {
                       // Disabling alone would leave the exit to the next step. The destroy that
                       // follows brings it forward to this frame's teardown, and the next step
                       // must not send it again.
                       n.collider.SetEnabled(false);
                       w.Destroy(n.object);
                   },
                   {"cat.Exit(note)"}, {}, nullptr}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(Triggers, DestroyRequestedBetweenFramesEndsThePairAtTheNextStep) {
    Make("cat", {0, 0});
    Body note = Make("note", {0.5f, 0});
    ASSERT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
    // Unlike the DestroyObject case, the request comes before the step, so the pair must end
    // without another stay.
    world.Destroy(note.object);
    // The doomed note takes no part in the step; its own components hear nothing.
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(Triggers, DisablingAndEnablingBetweenTwoStepsIsNotSeen) {
    Make("cat", {0, 0});
    Body note = Make("note", {0.5f, 0});
    ASSERT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
    // The step compares the state at one step with the state at the next. A collider that is off
    // and on again in between looks unchanged, so the pair stays instead of exiting and entering
    // anew.
    note.collider.SetEnabled(false);
    note.collider.SetEnabled(true);
    note.object.SetActive(false);
    note.object.SetActive(true);
    EXPECT_EQ(Frame(), (Log{"cat.Stay(note)", "note.Stay(cat)"}));
}

TEST_F(Triggers, ColliderThatStartsInsideAnotherEntersAtItsFirstStep) {
    Make("cat", {0, 0});
    Body note = Make("note", {0, 0});
    note.collider.SetEnabled(false);
    EXPECT_EQ(Frame(), Log{});
    note.collider.SetEnabled(true);
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
}

// Big moves between two steps: only the two snapshots count.
struct TeleportCase {
    const char* name;
    Vec2 from;
    Vec2 to;
    Log heard;
};

class TriggersTeleport : public Triggers, public testing::WithParamInterface<TeleportCase> {};

TEST_P(TriggersTeleport, OnlyTheTwoStepsCount) {
    const TeleportCase& param = GetParam();
    Make("cat", {0, 0});
    Body note = Make("note", param.from);
    // The result is not compared; this frame only records the starting overlap, or its absence,
    // for the next step to compare with.
    Frame();
    note.object.GetTransform().SetPosition(param.to);
    EXPECT_EQ(Frame(), param.heard) << param.name;
}

// The path between the two positions does not count: going from x = -5 to 5 crosses the cat
// unheard. From -0.6 to 0.6 the note overlaps the cat by 0.4 at both ends, so the pair stays even
// though the note changed sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggersTeleport,
    testing::Values(TeleportCase{"OutOfAnOverlapFarAway", {0.5f, 0}, {500, 0}, {"cat.Exit(note)", "note.Exit(cat)"}},
                    TeleportCase{"ClearOverTheOther", {-5, 0}, {5, 0}, {}},
                    TeleportCase{"ClearOverTheOtherVertically", {0, 50}, {0, -50}, {}},
                    TeleportCase{"FromFarIntoAnOverlap", {-500, 0}, {0.2f, 0.2f}, {"cat.Enter(note)", "note.Enter(cat)"}},
                    TeleportCase{"AcrossToTheOtherSideStillOverlapping", {-0.6f, 0}, {0.6f, 0},
                                 {"cat.Stay(note)", "note.Stay(cat)"}}),
    [](const testing::TestParamInfo<TeleportCase>& info) { return std::string(info.param.name); });

// Callbacks that change the scene while the step is sending.

TEST_F(Triggers, EnterCallbackThatSwitchesOffLaterPartnersDropsTheirEnters) {
    Body cat = Make("cat", {0, 0}, {10, 1});
    Body n1 = Make("n1", {-3, 0});
    Body n2 = Make("n2", {0, 0});
    Body n3 = Make("n3", {3, 0});
    cat.listener.onEnter = [&](Collider2D& other) {
        // Acts on the first enter only, while the enters for n2 and n3 are found but not yet sent.
        if (&other != &n1.collider) return;
        n2.collider.SetEnabled(false);
        world.Destroy(n3.object);
    };
    // n2 and n3 never began, so neither the step nor n3's teardown sends an exit.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(n1)", "n1.Enter(cat)"}));
    EXPECT_EQ(Frame(), (Log{"cat.Stay(n1)", "n1.Stay(cat)"}));
    n2.collider.SetEnabled(true);
    // The n2 pair enters as if for the first time, and ahead of the n1 stay although n1's pair is
    // older, because enters go out before stays.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(n2)", "n2.Enter(cat)", "cat.Stay(n1)", "n1.Stay(cat)"}));
}

TEST_F(Triggers, StayCallbackThatDestroysAPartnerEndsThatPairAtTheEndOfTheFrame) {
    Body cat = Make("cat", {0, 0}, {10, 1});
    Body n1 = Make("n1", {-3, 0});
    Body n2 = Make("n2", {3, 0});
    ASSERT_EQ(Frame(), (Log{"cat.Enter(n1)", "n1.Enter(cat)", "cat.Enter(n2)", "n2.Enter(cat)"}));
    bool destroyed = false;
    cat.listener.onStay = [&](Collider2D& other) {
        // The cat hears a stay from n1 in the next frame as well. Without the flag that call would
        // use n2.object after its teardown.
        if (&other != &n1.collider || destroyed) return;
        destroyed = true;
        world.Destroy(n2.object);
    };
    // The stay for n2 was still to come and is dropped. Its pair had begun in the frame before,
    // though, so the cat is owed an exit, which teardown sends.
    EXPECT_EQ(Frame(), (Log{"cat.Stay(n1)", "n1.Stay(cat)", "cat.Exit(n2)"}));
    EXPECT_EQ(physics.ContactCount(), 1u);
    EXPECT_EQ(Frame(), (Log{"cat.Stay(n1)", "n1.Stay(cat)"}));
}

TEST_F(Triggers, CallbackThatDisablesItsOwnColliderKeepsThePairThatHasBegun) {
    Body cat = Make("cat", {0, 0}, {10, 1});
    Make("n1", {-3, 0});
    Make("n2", {3, 0});
    cat.listener.onEnter = [&](Collider2D&) { cat.collider.SetEnabled(false); };
    // The n1 pair began, so both its sides hear the enter; the n2 pair never does.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(n1)", "n1.Enter(cat)"}));
    // Only the cat's collider is off. Its object and listener are live, so it hears the exit along
    // with n1.
    EXPECT_EQ(Frame(), (Log{"cat.Exit(n1)", "n1.Exit(cat)"}));
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(Triggers, CallbackThatDeactivatesTheOtherObjectSilencesItsSide) {
    Body cat = Make("cat", {0, 0});
    Make("note", {0.5f, 0});
    // The cat is told first, so the note is already inactive when its own turn comes. Deactivating
    // the object silences its listener at once, while disabling only a collider, as in the test
    // above, does not.
    cat.listener.onEnter = [&](Collider2D& other) { other.GetGameObject().SetActive(false); };
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)"}));
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)"}));
}

TEST_F(Triggers, MovesAndNewCollidersFromCallbacksCountAtTheNextStep) {
    Body cat = Make("cat", {0, 0});
    Body note = Make("note", {0.5f, 0});
    cat.listener.onEnter = [&](Collider2D& other) {
        // The cat also enters late in the next frame. Without this check that enter would move the
        // note again and create another late.
        if (&other != &note.collider) return;
        note.object.GetTransform().SetPosition({50, 0});
        Make("late", {-0.5f, 0});
    };
    // The note still hears its enter after being moved to x = 50, because the overlap was settled
    // before the sending began.
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)", "note.Exit(cat)", "cat.Enter(late)", "late.Enter(cat)"}));
}

TEST_F(Triggers, ExitCallbackThatDestroysBothObjectsIsSafe) {
    Body cat = Make("cat", {0, 0});
    Body note = Make("note", {0.5f, 0});
    // Covers -1 to 0 and only shares an edge with the note at 0 to 1, so the cat is in both pairs
    // and these two form none.
    Make("other", {-0.5f, 0});
    ASSERT_EQ(Frame(), (Log{"cat.Enter(other)", "other.Enter(cat)", "cat.Enter(note)", "note.Enter(cat)"}));
    // The cat has heard its exit by the time this runs, so both lines of that pair appear. The
    // cat's stay with other is still unsent and must not go out once the cat is doomed.
    note.listener.onExit = [&](Collider2D&) {
        world.Destroy(note.object);
        world.Destroy(cat.object);
    };
    note.object.GetTransform().SetPosition({50, 0});
    // Destroying the cat mid-step silences it at once; the other pair ends at teardown.
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)", "note.Exit(cat)", "other.Exit(cat)"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_EQ(Frame(), Log{});
}

// Layers: which pairs meet.
struct LayerCase {
    const char* name;
    int layerA;
    int layerB;
    std::vector<std::pair<int, int>> apart;  // layer pairs switched off
    bool meet;
};

class TriggersLayers : public Triggers, public testing::WithParamInterface<LayerCase> {};

TEST_P(TriggersLayers, MatrixDecidesWhoMeets) {
    const LayerCase& param = GetParam();
    // Each pair is switched off in one order only, and the checks below ask in both.
    // MatrixIsSymmetric turns off (31, 2) and then looks up 2 with 31.
    for (auto [a, b] : param.apart) physics.SetLayersCollide(a, b, false);
    Body a = Make("a", {0, 0});
    Body b = Make("b", {0.5f, 0});
    a.collider.SetLayer(param.layerA);
    b.collider.SetLayer(param.layerB);
    EXPECT_EQ(physics.LayersCollide(param.layerA, param.layerB), param.meet) << param.name;
    EXPECT_EQ(physics.LayersCollide(param.layerB, param.layerA), param.meet) << param.name;
    EXPECT_EQ(Frame(), (param.meet ? Log{"a.Enter(b)", "b.Enter(a)"} : Log{})) << param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggersLayers,
                         testing::Values(LayerCase{"AllMeetByDefault", 0, 0, {}, true},
                                         LayerCase{"NotesIgnoreNotes", 1, 1, {{1, 1}}, false},
                                         LayerCase{"CatsStillMeetNotes", 0, 1, {{1, 1}}, true},
                                         LayerCase{"MatrixIsSymmetric", 2, 31, {{31, 2}}, false},
                                         LayerCase{"OtherPairsUnaffected", 3, 3, {{3, 4}}, true}),
                         [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(Triggers, MovingToALayerThatDoesNotMeetEndsThePair) {
    physics.SetLayersCollide(0, 5, false);
    Make("cat", {0, 0});
    Body note = Make("note", {0.5f, 0});
    ASSERT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
    // Nothing moves in this test. The boxes overlap throughout, so a change of layer or matrix
    // alone has to end the pair and later begin it again with an enter.
    note.collider.SetLayer(5);
    EXPECT_EQ(Frame(), (Log{"cat.Exit(note)", "note.Exit(cat)"}));
    physics.SetLayersCollide(0, 5, true);
    EXPECT_EQ(Frame(), (Log{"cat.Enter(note)", "note.Enter(cat)"}));
}

}  // namespace
}  // namespace mivo
