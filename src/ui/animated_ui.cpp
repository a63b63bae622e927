/*
 * Holds what the appear and disappear variants share: a tween key per element, the tween builders
 * and the kill that clears them. Each builder writes its start value to the target, then passes
 * the new tween through Tagged, which gives it the key by which KillTweens finds it later.
 */
#include "ui/animated_ui.h"

#include "platform/tween/tween_manager.h"
#include "ui/ui_node_target.h"

namespace mivo {
namespace {

// A name per element that no other tween owner uses: the tween library's ids are
// shared by the whole engine.
std::string NextTweenKey() {
    static int s_next = 1;
    return "AnimatedUI#" + std::to_string(s_next++);
}

}  // namespace

AnimatedUI::AnimatedUI(TweenManager& tweens, AnimatedUiTarget& target)
    : m_tweens(tweens), m_target(target), m_tweenKey(NextTweenKey()) {}

AnimatedUI::AnimatedUI(TweenManager& tweens, UiNode& node) : AnimatedUI(tweens, std::make_unique<UiNodeTarget>(node)) {}

// m_ownedTarget is filled before m_target binds to it, an order set by the declarations in the
// class; `owned` is already empty by then.
AnimatedUI::AnimatedUI(TweenManager& tweens, std::unique_ptr<AnimatedUiTarget> owned)
    : m_tweens(tweens), m_ownedTarget(std::move(owned)), m_target(*m_ownedTarget), m_tweenKey(NextTweenKey()) {}

// The tweens hold a bare pointer to the target, and an owned target is freed right after this
// body.
AnimatedUI::~AnimatedUI() { KillTweens(); }

void AnimatedUI::SetEnabled(bool enabled) {
    isEnabled = enabled;
    // Enabling only sets the flag; showing the element again takes a call to Appear.
    if (!enabled) SetDisappear();
}

void AnimatedUI::KillTweens() { m_tweens.Kill(m_tweenKey); }

TweenHandle AnimatedUI::Tagged(TweenHandle handle, double delay) const {
    handle.SetId(m_tweenKey).SetRealTime(true);
    if (delay > 0) handle.SetDelay(delay);
    return handle;
}

TweenHandle AnimatedUI::FadeAlpha(float from, float to, float duration, double delay) {
    AnimatedUiTarget* target = &m_target;
    // Written at once so that the start value already shows during the delay, 0.2 s by default for
    // an appearance.
    target->SetAlpha(from);
    return Tagged(m_tweens.FloatTo([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); },
                                   to, duration)
                      .From(from),
                  delay);
}

TweenHandle AnimatedUI::ScaleBetween(Vec2 from, Vec2 to, float duration, double delay) {
    AnimatedUiTarget* target = &m_target;
    target->SetScale(from);
    return Tagged(m_tweens.Vec2To([target] { return target->Scale(); }, [target](Vec2 s) { target->SetScale(s); },
                                  to, duration)
                      .From(from),
                  delay);
}

TweenHandle AnimatedUI::MoveBetween(Vec2 from, Vec2 to, float duration, double delay) {
    AnimatedUiTarget* target = &m_target;
    target->SetPosition(from);
    return Tagged(m_tweens.Vec2To([target] { return target->Position(); },
                                  [target](Vec2 p) { target->SetPosition(p); }, to, duration)
                      .From(from),
                  delay);
}

void AnimatedUI::DeactivateIfWanted() {
    if (deactivateOnDisappear) m_target.SetActive(false);
}

}  // namespace mivo
