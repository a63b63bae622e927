/*
 * Runs a fade and a scale tween side by side with equal delay and duration, and hangs the
 * completion on the scale alone. As isAppeared starts true, a new element must be hidden first, or
 * Appear only calls back.
 */
#include "ui/animated_ui_zoom.h"

namespace mivo {

void AnimatedUIZoom::Appear(Action onComplete) {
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
    FadeAlpha(0, 1, appearDuration, appearDelay);
    // Created last, so both final values are written when it calls back.
    ScaleBetween(startScale, endScale, appearDuration, appearDelay).OnComplete(std::move(onComplete));
}

void AnimatedUIZoom::Disappear(Action onComplete) {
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
    FadeAlpha(1, 0, disappearDuration, 0);
    // Starts at endScale even when an appearance is cut short: with the default scales, an element
    // at 0.5 jumps to 1 and then shrinks.
    ScaleBetween(endScale, startScale, disappearDuration, 0)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            DeactivateIfWanted();
            Run(onComplete);
        });
}

void AnimatedUIZoom::SetDisappear() {
    KillTweens();
    isAppeared = false;
    if (Target().HasCanvasGroup()) Target().SetAlpha(0);
    DeactivateIfWanted();
}

}  // namespace mivo
