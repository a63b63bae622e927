/*
 * Fades an element in or out, with room for a second tween beside the fade. isAppeared flips as
 * soon as a fade begins, so an opposite call midway kills it and starts its own from the full
 * start value.
 */
#include "ui/animated_ui_fade.h"

namespace mivo {

void AnimatedUIFade::Appear(Action onComplete) {
    if (isAppeared) {
        Run(onComplete);
        return;
    }
    KillTweens();
    isAppeared = true;
    Target().SetActive(true);
    if (!Target().HasCanvasGroup()) {
        Run(onComplete);
        return;
    }
    TweenHandle fade = FadeAlpha(0, 1, appearDuration, appearDelay);
    // The completion goes on one tween only, or onComplete would run twice; the base class returns
    // an empty handle here, which leaves it to the fade.
    const TweenHandle beside = BesideAppear(appearDuration, appearDelay);
    (beside.IsActive() ? beside : fade).OnComplete(std::move(onComplete));
}

void AnimatedUIFade::Disappear(Action onComplete) {
    if (!isAppeared) {
        Run(onComplete);
        return;
    }
    KillTweens();
    isAppeared = false;
    if (!Target().HasCanvasGroup()) {
        Run(onComplete);
        return;
    }
    TweenHandle fade = FadeAlpha(1, 0, disappearDuration, 0);
    const TweenHandle beside = BesideDisappear(disappearDuration);
    (beside.IsActive() ? beside : fade).OnComplete([this, onComplete = std::move(onComplete)] {
        // Deactivated first, so that an onComplete which calls Appear leaves the element active.
        DeactivateIfWanted();
        Run(onComplete);
    });
}

void AnimatedUIFade::SetDisappear() {
    KillTweens();
    isAppeared = false;
    if (Target().HasCanvasGroup()) Target().SetAlpha(0);
    DeactivateIfWanted();
}

}  // namespace mivo
