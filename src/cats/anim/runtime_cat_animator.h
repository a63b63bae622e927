#pragma once
// The cat's state machines on the skeletal runtime: CatAnimator over an Animator.
// Its queries always answer (the runtime's animator has its content loaded).
#include "cats/anim/cat_animator.h"

namespace mivo {

class Animator;
class AnimationState;

class RuntimeCatAnimator : public CatAnimator {
public:
    // Both must outlive this object; `state` is the one `animator` plays on.
    RuntimeCatAnimator(Animator& animator, const AnimationState& state) : m_animator(animator), m_state(state) {}

    void SetTrigger(const std::string& name) override;
    void ResetTrigger(const std::string& name) override;
    void SetBool(const std::string& name, bool value) override;
    void SetInteger(const std::string& name, int value) override;
    std::optional<bool> IsInState(const std::string& state) const override;
    std::optional<std::string> CurrentClipName() const override;
    std::optional<float> ClipLength(const std::string& clip) const override;
    void SetSpeed(float speed) override;
    void PlayState(const std::string& state) override;
    void ResetToDefault() override;

    Animator& Get() { return m_animator; }

private:
    Animator& m_animator;
    const AnimationState& m_state;
};

}  // namespace mivo
