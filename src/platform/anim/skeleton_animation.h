#pragma once
// The scene component of a skeleton: poses it every frame from its tracks (and,
// when given one, its Animator) and draws each slot's picture through the render
// layer, in the skeleton's draw order, at the object's transform.
//
//   auto& cat = object.AddComponent<SkeletonAnimation>();
//   cat.SetData(LoadSkeletonFile(resources, "art/cats/left/skeleton"));
//   cat.State().SetAnimation(0, "idle_start", true);
//
// Every frame (Update): the animator's transitions, then State().Update(dt), then
// Apply to the skeleton. dt is game time, or real time with useRealTime. One unit
// of skeleton space is one unit of the object's local space; pictures are
// rasterised at the size they take on screen (the render layer's picture hint).
//
// Without data it draws nothing and its State() plays nothing; SetData logs
// nothing itself (the loader already named the broken file).

#include <memory>
#include <string_view>

#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton.h"
#include "platform/render/renderer.h"

namespace mivo {

class SkeletonAnimation : public Renderer {
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Replaces skeleton and tracks (setup pose, nothing playing, no animator).
    // nullptr leaves an empty component. Not from inside this component's own
    // event listeners or animator handlers: they belong to what it destroys.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool HasData() const { return m_skeleton != nullptr; }
    // Answers an empty data without a skeleton: callers may ask before SetData.
    const SkeletonData& Data() const;

    Skeleton& GetSkeleton();
    AnimationState& State();

    // Drives the tracks from a state machine (see animator.h); nullptr removes it.
    // Needs data first (a Warning and nothing otherwise).
    Animator* UseAnimator(std::shared_ptr<const AnimatorData> animator);
    Animator* GetAnimator() { return m_animator.get(); }

    // Seconds; 0 when the skeleton has no animation of that name.
    float AnimationDuration(std::string_view animation) const;
    // Skin by name, then the slots back to the setup pose. Unknown: false, one
    // Error line, the skin and slots unchanged.
    bool SetSkin(std::string_view skin);

    // Poses the skeleton now from its tracks without advancing time (tests, and a
    // first frame drawn before any Update).
    void Pose();

    bool useRealTime = false;
    Color color = Color::White();  // multiplies every slot's colour
    bool flipX = false;            // mirrors the skeleton around the object's origin

    void BuildMeshes(const RenderContext& context, std::vector<RenderMesh>& out) const override;

protected:
    void Update() override;

private:
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    std::unique_ptr<Animator> m_animator;
};

}  // namespace mivo
