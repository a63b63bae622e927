// Skins, attachments, draw order and colours, names that are refused, and what
// the scene component hands the render layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/log/platform_log.h"
#include "platform/render/text_measurer.h"
#include "../render/render_test_scene.h"

namespace mivo {
namespace {

// The art a slot shows at the moment, or "" when nothing is attached, so hidden slots can be
// compared in the same table. The slot must exist in the fixture, because its index is used
// directly.
std::string ArtOf(const Skeleton& skeleton, const char* slot) {
    const int i = skeleton.Data().FindSlot(slot);
    const PictureAttachment* picture = skeleton.Slots()[i].attachment;
    return picture ? picture->art : "";
}

// A skin, an animation and a time, with the art each of the three slots should then show.
struct SkinCase {
    const char* skin;          // set before the animation; nullptr keeps the default
    const char* animation;     // played to `time`; nullptr: the setup pose
    float time;
    const char* hand;          // art of the hand slot ("" hidden)
    const char* body;
    const char* tail;
};

// ginger gives its own "hand/open" and "body/body"; everything else comes from default.
const SkinCase kSkins[] = {
    {nullptr, nullptr, 0, "test/open", "test/body", "test/tail"},
    {"ginger", nullptr, 0, "test/ginger_open", "test/ginger_body", "test/tail"},
    {"ginger", "blink", 0.6f, "test/fist", "test/ginger_body", "test/tail"},
    {"ginger", "blink", 1.2f, "", "test/ginger_body", "test/tail"},
    {"default", "blink", 0.2f, "test/open", "test/body", "test/tail"},
};

// Checks that a slot's attachment name is looked up in the chosen skin first and in default after
// that. With ginger at 0.6 s, blink asks for the fist; ginger has none, so test/fist comes from
// default.
TEST(Skins, SwitchTheAttachmentsTheSlotsShow) {
    for (const SkinCase& c : kSkins) {
        SCOPED_TRACE(std::string(c.skin ? c.skin : "(none)") + " " + (c.animation ? c.animation : "(setup)"));
        // A new skeleton and state for each row, so no skin or pose carries over.
        Skeleton skeleton(anim_test::Fixture());
        AnimationState state(skeleton.DataPtr());
        if (c.skin) {
            ASSERT_TRUE(skeleton.SetSkin(c.skin));
        }
        if (c.animation) state.SetAnimation(0, c.animation, false);
        state.Update(c.time);
        // Also runs for rows without an animation, where it has to leave the setup pose with the
        // skin's pictures.
        state.Apply(skeleton);
        EXPECT_EQ(ArtOf(skeleton, "hand"), c.hand);
        EXPECT_EQ(ArtOf(skeleton, "body"), c.body);
        EXPECT_EQ(ArtOf(skeleton, "tail"), c.tail);
    }
}

// The empty name counts as unknown too; it doesn't mean "back to default".
TEST(Skins, AnUnknownSkinKeepsTheOldOneWithOneError) {
    for (const char* name : {"tabby", ""}) {
        SCOPED_TRACE(name);
        Skeleton skeleton(anim_test::Fixture());
        ASSERT_TRUE(skeleton.SetSkin("ginger"));
        // Opened after the valid SetSkin, so only the refused call is counted.
        ScopedLogCapture log;
        EXPECT_FALSE(skeleton.SetSkin(name));
        EXPECT_EQ(skeleton.SkinName(), "ginger");
        EXPECT_EQ(ArtOf(skeleton, "hand"), "test/ginger_open");
        ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
        EXPECT_TRUE(log.Contains("test/arm")) << log.Lines().front();
        // The quotes are part of the search, so the empty name has to appear as ''.
        EXPECT_TRUE(log.Contains("'" + std::string(name) + "'")) << log.Lines().front();
    }
}

// Two tracks key different properties, and both must show after one Apply. Once the tracks are
// cleared, each property goes back to its setup value.
TEST(Slots, ColourAndDrawOrderFollowTheirKeysAndReturnToSetup) {
    Skeleton skeleton(anim_test::Fixture());
    AnimationState state(skeleton.DataPtr());
    const Color setupTail = skeleton.FindSlot("tail")->color;
    // 128 / 255 is about 0.502, far enough from the keyed 0.5 below for EXPECT_FLOAT_EQ to tell
    // them apart.
    EXPECT_FLOAT_EQ(setupTail.a, 128 / 255.0f);
    state.SetAnimation(0, "blink", false);
    state.SetAnimation(1, "reorder", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    const Color tail = skeleton.FindSlot("tail")->color;
    EXPECT_FLOAT_EQ(tail.r, 0.5f);
    EXPECT_FLOAT_EQ(tail.a, 0.5f);
    // Slot indices in the order they are drawn: the last slot first, so it ends up at the back.
    const std::vector<int> reordered{2, 1, 0};
    EXPECT_EQ(skeleton.DrawOrder(), reordered);

    // No Update follows: Apply alone has to undo what the cleared tracks had set.
    state.ClearTracks();
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("tail")->color, setupTail);
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{0, 1, 2}));
}

// A refused name returns nullptr and logs one warning that says what the track goes on with: its
// old animation, or nothing on an empty track.
TEST(Names, UnknownOrEmptyAnimationsAreRefusedAndTheTrackKeepsItsAnimation) {
    AnimationState state(anim_test::Fixture());
    ASSERT_NE(state.SetAnimation(0, "linear_turn", true), nullptr);
    for (const char* name : {"", "lienar_turn"}) {
        SCOPED_TRACE(name);
        ScopedLogCapture log;
        EXPECT_EQ(state.SetAnimation(0, name, true), nullptr);
        ASSERT_EQ(log.Count(LogSeverity::Warning), 1u);
        EXPECT_TRUE(log.Contains("test/arm"));
        EXPECT_TRUE(log.Contains("keeps 'linear_turn'")) << log.Lines().front();
        // Checked before the pointer is followed on the next line.
        ASSERT_NE(state.Current(0), nullptr);
        EXPECT_EQ(state.Current(0)->Name(), "linear_turn");
    }
    ScopedLogCapture log;
    EXPECT_EQ(state.SetAnimation(1, "nope", true), nullptr);
    EXPECT_EQ(state.Current(1), nullptr);
    EXPECT_TRUE(log.Contains("playing nothing"));
}

// Names that aren't found, the empty one included, answer 0 seconds instead of failing.
TEST(Names, DurationsByName) {
    const auto data = anim_test::Fixture();
    const std::pair<const char*, float> cases[] = {
        {"linear_turn", 1}, {"blink", 1.5f}, {"still", 1}, {"missing", 0}, {"", 0}};
    for (const auto& [name, seconds] : cases) EXPECT_FLOAT_EQ(data->AnimationDuration(name), seconds) << name;
}

// Looks at the meshes a SkeletonAnimation builds, without a render device. The world, engine and
// camera come from RenderScene.
class SkeletonDrawing : public RenderScene {
protected:
    // The object is ready to draw on return: the tests build its meshes in the setup pose with no
    // frame run first.
    SkeletonAnimation& AddSkeleton(Vec2 position) {
        GameObject& o = world.CreateObject("arm");
        o.GetTransform().SetPosition(position);
        auto& skeleton = o.AddComponent<SkeletonAnimation>();
        skeleton.SetData(anim_test::Fixture());
        return skeleton;
    }
    // Builds meshes from the pose as it stands. After changing the State directly, call Pose()
    // first, or the result still shows the old pose.
    std::vector<RenderMesh> Meshes(const Renderer& r) {
        const RenderContext context{*camera, kScreen, kPpu, camera->ViewRect(kScreen), TextMeasurer::Active()};
        std::vector<RenderMesh> out;
        r.BuildMeshes(context, out);
        return out;
    }
};

TEST_F(SkeletonDrawing, DrawsEachSlotsPictureOnItsBoneInDrawOrder) {
    SkeletonAnimation& arm = AddSkeleton({0.5f, -1});
    std::vector<RenderMesh> meshes = Meshes(arm);
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].picture, "test/body");
    EXPECT_EQ(meshes[1].picture, "test/open");
    EXPECT_EQ(meshes[2].picture, "test/tail");
    // The hand picture, 1 x 0.5 with its bottom-left at (1, 0) of the lower bone:
    // the bone (origin (1, 2) turned 90, scaled 2 along its x) puts it at
    // x 0.5..1, y 4..6 in skeleton space, then the object moves it by (0.5, -1).
    const Rect hand = meshes[1].Bounds();
    // The skeleton's x 0.5..1 and y 4..6, moved by (0.5, -1), give x 1..1.5 and y 3..5.
    EXPECT_NEAR(hand.Left(), 1.0f, 1e-4f);
    EXPECT_NEAR(hand.Right(), 1.5f, 1e-4f);
    EXPECT_NEAR(hand.Bottom(), 3, 1e-4f);
    EXPECT_NEAR(hand.Top(), 5, 1e-4f);
    // Rasterised at the size the bone stretches it to.
    EXPECT_NEAR(meshes[1].pictureWorldSize.x, 2, 1e-4f);
    // Measured along the picture's own sides, so the quarter turn doesn't swap them: 1 * 2 by 0.5,
    // though the box on screen is 0.5 wide and 2 high.
    EXPECT_NEAR(meshes[1].pictureWorldSize.y, 0.5f, 1e-4f);
    // The tail slot's setup colour tints its vertices.
    EXPECT_FLOAT_EQ(meshes[2].vertices[0].color.a, 128 / 255.0f);

    arm.State().SetAnimation(1, "reorder", false);
    // Poses without any time passing, so the draw order key must already count at time 0.
    arm.Pose();
    meshes = Meshes(arm);
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].picture, "test/tail");
    EXPECT_EQ(meshes[2].picture, "test/body");
}

TEST_F(SkeletonDrawing, FlipMirrorsAroundTheObjectAndHiddenSlotsDrawNothing) {
    SkeletonAnimation& arm = AddSkeleton({0.5f, 0});
    arm.flipX = true;
    // The hand's x 0.5..1 mirrors to -1..-0.5 about the object's origin, and the object's own 0.5
    // moves it to -0.5..0. Mirroring about the world's origin would give -1.5..-1.
    const Rect hand = Meshes(arm).at(1).Bounds();
    EXPECT_NEAR(hand.Left(), -0.5f, 1e-4f);
    EXPECT_NEAR(hand.Right(), 0, 1e-4f);

    arm.State().SetAnimation(0, "blink", false);
    arm.State().Update(1.2f);  // from 1 s the hand is hidden and the tail fully transparent
    arm.Pose();
    const std::vector<RenderMesh> shown = Meshes(arm);
    // The hand has no attachment and the tail's alpha is 0, so only the body is left.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].picture, "test/body");
    // The component's own alpha hides every slot, whatever colours the slots have.
    arm.color.a = 0;
    EXPECT_TRUE(Meshes(arm).empty());
}

TEST_F(SkeletonDrawing, PlaysOnGameTimeOrRealTime) {
    SkeletonAnimation& arm = AddSkeleton({0, 0});
    arm.State().SetAnimation(0, "linear_turn", false);
    // Stops game time, while RunFrame still passes 0.25 s of real time.
    engine.GetTime().SetTimeScale(0);
    engine.RunFrame(0.25);
    EXPECT_FLOAT_EQ(arm.GetSkeleton().FindBone("upper")->rotation, 90);
    arm.useRealTime = true;
    engine.RunFrame(0.25);
    // One frame's worth, 0.25 of the 90 degree turn. The frame spent on stopped game time isn't
    // made up for, which would give 45.
    EXPECT_FLOAT_EQ(arm.GetSkeleton().FindBone("upper")->rotation, 90 + 22.5f);
}

TEST_F(SkeletonDrawing, SettingASkinReturnsTheSlotsToTheSetupPose) {
    SkeletonAnimation& arm = AddSkeleton({0, 0});
    // Puts the fist up by hand. Ginger has no fist of its own, so without the return to setup the
    // slot would go on showing test/fist.
    arm.GetSkeleton().SetAttachment(arm.Data().FindSlot("hand"), "fist");
    EXPECT_TRUE(arm.SetSkin("ginger"));
    EXPECT_EQ(Meshes(arm).at(1).picture, "test/ginger_open");
    ScopedLogCapture log;
    EXPECT_FALSE(arm.SetSkin("tabby"));
    EXPECT_EQ(Meshes(arm).at(1).picture, "test/ginger_open");
}

TEST_F(SkeletonDrawing, ItsAnimatorChoosesTheClipsEachFrameBeforeTimeAdvances) {
    SkeletonAnimation& arm = AddSkeleton({0, 0});
    Animator* animator = arm.UseAnimator(anim_test::AnimatorFixture());
    ASSERT_NE(animator, nullptr);
    // Set before the first frame, so that frame's animator step already sees it.
    animator->SetTrigger("Go");
    // The first frame moves to Turn (mixing 0.5 s from still) and plays 0.25 s of
    // it; after the second the mix is over and linear_turn is halfway, 90 + 45.
    engine.RunFrame(0.25);
    // If the clip were chosen after time had advanced, only this frame would count for Turn: 22.5
    // degrees at half mix, which gives 101.25 instead of 135.
    engine.RunFrame(0.25);
    EXPECT_TRUE(animator->IsInState("Turn"));
    EXPECT_FLOAT_EQ(arm.GetSkeleton().FindBone("upper")->rotation, 135);
    // A new skeleton drops the animator that belonged to the old one.
    arm.SetData(anim_test::Fixture());
    EXPECT_EQ(arm.GetAnimator(), nullptr);
}

// A component that was never given data must still answer each call: no meshes, zero durations,
// and refusals with a warning.
TEST_F(SkeletonDrawing, WithoutDataItDrawsNothingAndAnswersZero) {
    GameObject& o = world.CreateObject("empty");
    auto& empty = o.AddComponent<SkeletonAnimation>();
    EXPECT_TRUE(Meshes(empty).empty());
    EXPECT_FLOAT_EQ(empty.AnimationDuration("idle"), 0);
    ScopedLogCapture log;
    EXPECT_EQ(empty.UseAnimator(anim_test::AnimatorFixture()), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    // Starts the count again, so the final check covers SetAnimation and the frame together: one
    // warning, and none from the frame.
    log.Clear();
    EXPECT_EQ(empty.State().SetAnimation(0, "idle", true), nullptr);
    engine.RunFrame(0.1);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

}  // namespace
}  // namespace mivo
