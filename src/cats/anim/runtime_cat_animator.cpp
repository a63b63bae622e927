/*
 * Passes the CatAnimator calls straight to an Animator; only the clip length comes from elsewhere,
 * the animation data behind the AnimationState.
 */
#include "cats/anim/runtime_cat_animator.h"

#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"

namespace mivo {

void RuntimeCatAnimator::SetTrigger(const std::string& name) { m_animator.SetTrigger(name); }
void RuntimeCatAnimator::ResetTrigger(const std::string& name) { m_animator.ResetTrigger(name); }
void RuntimeCatAnimator::SetBool(const std::string& name, bool value) { m_animator.SetBool(name, value); }
void RuntimeCatAnimator::SetInteger(const std::string& name, int value) { m_animator.SetInt(name, value); }

std::optional<bool> RuntimeCatAnimator::IsInState(const std::string& state) const {
    return m_animator.IsInState(state);
}

std::optional<std::string> RuntimeCatAnimator::CurrentClipName() const { return m_animator.CurrentClipName(); }

// Searches the animations in order for an exact name. The result is the duration stored in the
// data, so SetSpeed does not enter into it, and an unknown clip gives nullopt rather than a length
// of 0.
std::optional<float> RuntimeCatAnimator::ClipLength(const std::string& clip) const {
    for (const AnimationData& animation : m_state.Data().animations) {
        if (animation.name == clip) return animation.duration;
    }
    return std::nullopt;
}

void RuntimeCatAnimator::SetSpeed(float speed) { m_animator.SetSpeed(speed); }
void RuntimeCatAnimator::PlayState(const std::string& state) { m_animator.Play(state); }
void RuntimeCatAnimator::ResetToDefault() { m_animator.Reset(); }

}  // namespace mivo
