// Poses at given times against bone positions worked out by hand from the
// fixture (anim_fixture.h): the lower bone's origin sits at upper + R(upper) (2, 0)
// and its tip at upper + R(upper) (2 + 1 * lowerScale.x, 0).

#include <gtest/gtest.h>


#include "anim_fixture.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"

namespace mivo {
namespace {

struct PoseCase {
    const char* name;
    const char* from;  // mixed from (nullptr: no mix)
    float mix;         // seconds
    const char* animation;  // nullptr: the setup pose
    bool loop;
    float time;
    Vec2 lowerOrigin;
    Vec2 lowerTip;
};

// Angles of the upper bone by hand: 90 (setup) + the animation's offset.
//   135 deg: (1 + 2 cos 135, 2 sin 135) = (-0.414214, 1.414214), tip (-1.828427, 2.828427)
//   Bezier (1/3, 0, 2/3, 1) is smoothstep in time: y(0.25) = 3/16 - 2/64 = 0.15625, so
//   offset 15.625 -> 105.625 deg: (0.461320, 1.926090), tip (-0.077360, 3.852181);
//   y(0.5) = 0.5 -> 140 deg: (-0.532089, 1.285575), tip (-2.064178, 2.571150)
//   112.5 deg: (0.234633, 1.847759), tip (-0.530734, 3.695518)
const PoseCase kPoses[] = {
    {"setup pose", nullptr, 0, nullptr, false, 0, {1, 2}, {1, 4}},
    {"linear halfway", nullptr, 0, "linear_turn", false, 0.5f, {-0.414214f, 1.414214f}, {-1.828427f, 2.828427f}},
    {"linear holds its end", nullptr, 0, "linear_turn", false, 3, {-1, 0}, {-3, 0}},
    {"linear loops back", nullptr, 0, "linear_turn", true, 1.5f, {-0.414214f, 1.414214f}, {-1.828427f, 2.828427f}},
    {"stepped holds until the key", nullptr, 0, "stepped_turn", false, 0.99f, {1, 2}, {1, 4}},
    {"stepped jumps at the key", nullptr, 0, "stepped_turn", false, 1, {-1, 0}, {-3, 0}},
    {"bezier a quarter in", nullptr, 0, "bezier_turn", false, 0.25f, {0.461320f, 1.926090f}, {-0.077360f, 3.852181f}},
    {"bezier halfway", nullptr, 0, "bezier_turn", false, 0.5f, {-0.532089f, 1.285575f}, {-2.064178f, 2.571150f}},
    // Upper moved to (1, 1), lower scaled (2 * 2, 1): tip at (1, 1) + R90 (2 + 4, 0).
    {"position and scale through the parent", nullptr, 0, "move", false, 0.5f, {1, 3}, {1, 7}},
    {"mix halfway between two poses", "turn_half", 1, "still", true, 0.5f, {-0.414214f, 1.414214f},
     {-1.828427f, 2.828427f}},
    {"mix halfway to what lies below", "turn_half", 1, "tail_wag", true, 0.5f, {-0.414214f, 1.414214f},
     {-1.828427f, 2.828427f}},
    {"mix a quarter in", "still", 1, "turn_half", true, 0.25f, {0.234633f, 1.847759f}, {-0.530734f, 3.695518f}},
    {"mix over", "still", 1, "turn_half", true, 1.5f, {-1, 0}, {-3, 0}},
};

class Poses : public testing::TestWithParam<PoseCase> {};

TEST_P(Poses, PlaceTheChildBoneWhereTheParentChainPutsIt) {
    const PoseCase& c = GetParam();
    Skeleton skeleton(anim_test::Fixture());
    AnimationState state(skeleton.DataPtr());
    if (c.from) {
        state.SetMix(c.from, c.animation, c.mix);
        ASSERT_NE(state.SetAnimation(0, c.from, true), nullptr);
        state.Update(0.1f);
    }
    if (c.animation) {
        ASSERT_NE(state.SetAnimation(0, c.animation, c.loop), nullptr);
    }
    state.Update(c.time);
    state.Apply(skeleton);

    const Affine2& lower = skeleton.FindBone("lower")->world;
    const Vec2 origin = lower.Apply({0, 0});
    const Vec2 tip = lower.Apply({1, 0});
    EXPECT_NEAR(origin.x, c.lowerOrigin.x, 1e-4f);
    EXPECT_NEAR(origin.y, c.lowerOrigin.y, 1e-4f);
    EXPECT_NEAR(tip.x, c.lowerTip.x, 1e-4f);
    EXPECT_NEAR(tip.y, c.lowerTip.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, Poses, testing::ValuesIn(kPoses),
                         [](const auto& info) { return anim_test::TestName(info.param.name); });

TEST(Tracks, TheTailTrackOverridesOnlyWhatItKeys) {
    Skeleton skeleton(anim_test::Fixture());
    AnimationState state(skeleton.DataPtr());
    state.SetAnimation(0, "linear_turn", true);
    state.SetAnimation(1, "tail_wag", true);
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("upper")->rotation, 135);
    EXPECT_FLOAT_EQ(skeleton.FindBone("tail")->rotation, 20);

    // Cleared, the tail falls back to its setup pose; the body track plays on.
    state.ClearTrack(1);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("tail")->rotation, 0);
    EXPECT_FLOAT_EQ(skeleton.FindBone("upper")->rotation, 90 + 67.5f);
}

TEST(Tracks, TimeScalesMultiply) {
    Skeleton skeleton(anim_test::Fixture());
    AnimationState state(skeleton.DataPtr());
    TrackEntry* entry = state.SetAnimation(0, "linear_turn", false);
    ASSERT_NE(entry, nullptr);
    entry->timeScale = 1.25f;
    state.timeScale = 2;
    state.Update(0.2f);  // 0.2 * 2 * 1.25 = 0.5 s of the animation
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("upper")->rotation, 135);
}

TEST(Tracks, TheDefaultMixBlendsEveryChange) {
    Skeleton skeleton(anim_test::Fixture());
    AnimationState state(skeleton.DataPtr());
    state.SetDefaultMix(0.5f);
    state.SetAnimation(0, "still", true);
    state.Update(0.1f);
    state.SetAnimation(0, "turn_half", true);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("upper")->rotation, 135);
    // The first animation of a track has nothing to mix from: it starts at once.
    state.SetAnimation(1, "tail_wag", false);
    state.Update(1);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("tail")->rotation, 40);
}

}  // namespace
}  // namespace mivo
