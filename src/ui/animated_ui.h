#pragma once
// An interface element that appears and disappears with a short tween, or is
// hidden at once. The three variants (AnimatedUIFade, AnimatedUIPosition,
// AnimatedUIZoom) differ in what they tween; the rules they share live here:
//
// - Every Appear / Disappear / SetDisappear first kills the element's running
//   tweens, which all carry one id of the element's own (TweenKey()). A second
//   Appear while the element is already shown leaves its appearance running.
// - Every tween follows real time: screens appear and go while the time scale is 0.
// - SetEnabled(false) hides the element at once (SetDisappear).
// - Destroying the element kills its tweens without completing them: no
//   completion action runs afterwards.
//
// `onComplete` may be empty everywhere. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/tween/tween_handle.h"
#include "ui/animated_ui_target.h"

namespace mivo {

class TweenManager;
class UiNode;

class AnimatedUI {
public:
    using Action = std::function<void()>;

    // `target` must outlive the element.
    AnimatedUI(TweenManager& tweens, AnimatedUiTarget& target);
    // On a toolkit node (see ui_node_target.h); the node may go first.
    AnimatedUI(TweenManager& tweens, UiNode& node);
    AnimatedUI(const AnimatedUI&) = delete;
    AnimatedUI& operator=(const AnimatedUI&) = delete;
    virtual ~AnimatedUI();

    virtual void Appear(Action onComplete) = 0;
    virtual void Disappear(Action onComplete) = 0;
    virtual void SetDisappear() = 0;
    void SetEnabled(bool enabled);

    const TweenId& TweenKey() const { return m_tweenKey; }
    AnimatedUiTarget& Target() const { return m_target; }

    // Scene values, seconds.
    float appearDelay = 0.2f;
    float appearDuration = 0.35f;
    float disappearDuration = 0.2f;
    bool deactivateOnDisappear = true;

    // Raised by the position variant once it has appeared (and by its Appear while
    // already shown).
    Event<AnimatedUI&> OnAppeared;

    // Shown, or being shown.
    bool isAppeared = true;
    // May be shown (only the position variant obeys it).
    bool isEnabled = true;

protected:
    void KillTweens();
    // The element's alpha from `from` to `to`, real time, under the element's id.
    TweenHandle FadeAlpha(float from, float to, float duration, double delay);
    TweenHandle ScaleBetween(Vec2 from, Vec2 to, float duration, double delay);
    TweenHandle MoveBetween(Vec2 from, Vec2 to, float duration, double delay);
    // Deactivates the element when deactivateOnDisappear says so.
    void DeactivateIfWanted();
    static void Run(const Action& action) {
        if (action) action();
    }

private:
    AnimatedUI(TweenManager& tweens, std::unique_ptr<AnimatedUiTarget> owned);
    TweenHandle Tagged(TweenHandle handle, double delay) const;

    TweenManager& m_tweens;
    std::unique_ptr<AnimatedUiTarget> m_ownedTarget;  // before m_target, which may refer to it
    AnimatedUiTarget& m_target;
    TweenId m_tweenKey;
};

}  // namespace mivo
