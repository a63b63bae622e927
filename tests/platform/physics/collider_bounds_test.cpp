/*
 * Checks the world box of a collider under a parent transform, and that the physics step collides
 * with that same box. One parameterised suite compares WorldBounds with rectangles worked out by
 * hand. Another puts a small probe near the edges of a scaled box, runs one frame and reads the
 * enter events from a shared log. The remaining tests give a collider a bad layer or size and
 * check both its state and the captured log lines.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "trigger_test_support.h"

namespace mivo {
namespace {

using testing_physics::Log;
using testing_physics::MakeBody;

// A collider on a child whose parent is moved, scaled or turned.
struct BoundsCase {
    const char* name;
    Vec2 parentPosition;
    Vec2 parentScale;
    // In degrees: the rotated case below uses 90 for a quarter turn.
    float parentRotation;
    Vec2 childPosition;  // local
    Vec2 childScale;     // local
    Vec2 size;
    Vec2 offset;
    // x and y are the corner with the lowest coordinates, not the centre, so a unit box at the
    // origin starts at -0.5, -0.5.
    Rect expected;
};

class ColliderBounds : public testing::TestWithParam<BoundsCase> {
protected:
    Engine engine;
};

TEST_P(ColliderBounds, FollowTheTransformChain) {
    const BoundsCase& param = GetParam();
    World& world = engine.GetWorld();
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition(param.parentPosition);
    parent.GetTransform().SetLocalScale(param.parentScale);
    parent.GetTransform().SetLocalRotation(param.parentRotation);
    GameObject& child = world.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition(param.childPosition);
    child.GetTransform().SetLocalScale(param.childScale);
    Collider2D& collider = child.AddComponent<Collider2D>(param.size, param.offset);

    const Rect r = collider.WorldBounds();
    // Leaves room for float rounding, above all in the rotated case.
    constexpr float kTolerance = 1e-4f;
    EXPECT_NEAR(r.x, param.expected.x, kTolerance) << param.name;
    EXPECT_NEAR(r.y, param.expected.y, kTolerance) << param.name;
    EXPECT_NEAR(r.width, param.expected.width, kTolerance) << param.name;
    EXPECT_NEAR(r.height, param.expected.height, kTolerance) << param.name;
}

// In the case with a scaled parent the centre is 10 + 2 * (1 + 0.5) = 13 and the width 1 * 1 * 2 =
// 2, so x starts at 12. The height is 1 * 3 * 2 = 6, so y starts at -3. In the rotated case the
// offset (2, 0) turns to (0, 2) and the box stays 4 by 1. The names become test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderBounds,
    testing::Values(
        BoundsCase{"Plain", {0, 0}, {1, 1}, 0, {0, 0}, {1, 1}, {1, 1}, {0, 0}, {-0.5f, -0.5f, 1, 1}},
        BoundsCase{"MovedParent", {10, -4}, {1, 1}, 0, {1, 2}, {1, 1}, {2, 1}, {0, 0}, {10, -2.5f, 2, 1}},
        // Offset and size are local: both grow with every scale up the chain.
        BoundsCase{"ScaledParentScalesOffsetAndSize", {10, 0}, {2, 2}, 0, {1, 0}, {1, 3}, {1, 1}, {0.5f, 0},
                   {12, -3, 2, 6}},
        BoundsCase{"UnevenScales", {0, 0}, {3, 0.5f}, 0, {0, 0}, {2, 2}, {1, 2}, {0, 1}, {-3, 0, 6, 2}},
        // A mirrored sprite keeps its hit box; the offset mirrors with it.
        BoundsCase{"MirroredScale", {0, 0}, {-1, 1}, 0, {0, 0}, {1, 1}, {2, 1}, {1, 0}, {-2, -0.5f, 2, 1}},
        BoundsCase{"NegativeSize", {0, 0}, {1, 1}, 0, {0, 0}, {1, 1}, {-2, -1}, {0, 0}, {-1, -0.5f, 2, 1}},
        // Rotation turns the offset point, never the box.
        BoundsCase{"RotatedParentMovesOffsetOnly", {0, 0}, {1, 1}, 90, {0, 0}, {1, 1}, {4, 1}, {2, 0},
                   {-2, 1.5f, 4, 1}}),
    [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

// The scaled box is the one the step uses: probes just inside and just outside its edge.
struct ProbeCase {
    const char* name;
    Vec2 probe;
    bool touches;
};

class ScaledColliderProbe : public testing::TestWithParam<ProbeCase> {
protected:
    // Declared before the engine so that it is destroyed after it: the bodies are set up with this
    // log and must not outlive it.
    Log log;
    Engine engine;
};

TEST_P(ScaledColliderProbe, StepUsesTheScaledBox) {
    const ProbeCase& param = GetParam();
    World& world = engine.GetWorld();
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalScale(Vec2{2, 4});
    auto cat = MakeBody(world, log, "cat", {0, 0}, {1, 1}, &parent);
    cat.collider.SetOffset({1, 0});  // world box: x 1..3, y -2..2
    // The probe is 0.1 wide and has no parent, so it is not scaled. At x = 3.0 it spans 2.95 to
    // 3.05 and crosses the edge at 3, while at 3.1 it starts at 3.05 and misses.
    MakeBody(world, log, "probe", param.probe, {0.1f, 0.1f});
    engine.RunFrame(1.0 / 60);
    // Both sides get an enter event, the body that was created first ahead of the other.
    EXPECT_EQ(log, (param.touches ? Log{"cat.Enter(probe)", "probe.Enter(cat)"} : Log{})) << param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledColliderProbe,
                         testing::Values(ProbeCase{"InsideRightEdge", {3.0f, 0}, true},
                                         ProbeCase{"OutsideRightEdge", {3.1f, 0}, false},
                                         ProbeCase{"InsideLeftEdge", {1.0f, 0}, true},
                                         ProbeCase{"WhereTheUnscaledBoxWouldBe", {0, 0}, false},
                                         ProbeCase{"InsideTopEdge", {2, 2.0f}, true},
                                         ProbeCase{"OutsideTopEdge", {2, 2.1f}, false}),
                         [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST(ColliderLayers, OutOfRangeLayerKeepsTheOldOneWithALogLine) {
#ifndef NDEBUG
    // A debug build stops at the misuse first, naming it.
    EXPECT_DEATH(
        {
            Engine engine;
            engine.GetWorld().CreateObject("note").AddComponent<Collider2D>().SetLayer(32);
        },
        "layer must be 0..31");
#else
    Engine engine;
    Collider2D& collider = engine.GetWorld().CreateObject("note").AddComponent<Collider2D>();
    // A layer set beforehand shows that the old value is kept, not reset to a default.
    collider.SetLayer(4);
    ScopedLogCapture capture;
    // 32 and -1 are the nearest values outside the range 0..31, and each call must log a line of
    // its own.
    collider.SetLayer(32);
    collider.SetLayer(-1);
    EXPECT_EQ(collider.Layer(), 4);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("'note'"));
    EXPECT_TRUE(capture.Contains("layer 32"));
#endif
}

TEST(ColliderBoundsErrors, NonFiniteBoxTouchesNothingAndIsReportedOnce) {
    Log log;
    Engine engine;
    World& world = engine.GetWorld();
    MakeBody(world, log, "cat", {0, 0});
    auto broken = MakeBody(world, log, "broken", {0, 0});
    // Both bodies sit at the origin, so only the NaN width keeps them from touching.
    broken.collider.SetSize({std::numeric_limits<float>::quiet_NaN(), 1});
    ScopedLogCapture capture;
    engine.RunFrame(1.0 / 60);
    // The second frame meets the same bad box again and must not add another line.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(log, Log{});
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("'broken'"));
    // A finite size brings the collider back without creating it anew. The log was still empty, so
    // both enter events come from this last frame.
    broken.collider.SetSize({1, 1});
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(log, (Log{"cat.Enter(broken)", "broken.Enter(cat)"}));
}

}  // namespace
}  // namespace mivo
