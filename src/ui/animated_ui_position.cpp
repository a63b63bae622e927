/*
 * Slides an element between two marks, with an optional fade. Appear and Disappear test isEnabled,
 * then isAppeared, then kill the running tweens and flip isAppeared before starting new ones, so a
 * repeated call is answered without a second animation.
 */
#include "ui/animated_ui_position.h"

#include "ui/ui_node_target.h"

namespace mivo {

void AnimatedUIPosition::SetMarks(UiNode& appear, UiNode& disappear) {
    m_ownedAppearMark = std::make_unique<UiNodeTarget>(appear);
    m_ownedDisappearMark = std::make_unique<UiNodeTarget>(disappear);
    // The public pointers borrow the targets owned here, so a later SetMarks replaces both
    // together.
    appearPosition = m_ownedAppearMark.get();
    disappearPosition = m_ownedDisappearMark.get();
}

void AnimatedUIPosition::Appear(Action onComplete) {
    if (!isEnabled) return;
    if (isAppeared) {
        OnAppeared.Raise(*this);
        Run(onComplete);
        return;
    }
    KillTweens();
    isAppeared = true;
    if (!HasMarks()) {
        Run(onComplete);
        return;
    }
    Target().SetActive(true);
    if (fadingEffect && !Target().HasCanvasGroup()) {
        Run(onComplete);
        return;
    }
    if (fadingEffect) FadeAlpha(0, 1, appearDuration, appearDelay);
    // The mark positions are copied as the slide is created, so a layout change during it leaves
    // its end points alone.
    MoveBetween(disappearPosition->Position(), appearPosition->Position(), appearDuration, appearDelay)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            OnAppeared.Raise(*this);
            Run(onComplete);
        });
}

void AnimatedUIPosition::Disappear(Action onComplete) {
    if (!isEnabled) return;
    if (!isAppeared) {
        Run(onComplete);
        return;
    }
    KillTweens();
    isAppeared = false;
    if (fadingEffect && !Target().HasCanvasGroup()) {
        Run(onComplete);
        return;
    }
    auto finish = [this, onComplete = std::move(onComplete)] {
        DeactivateIfWanted();
        Run(onComplete);
    };
    if (fadingEffect) {
        // The fade alone ends the disappearance, so this path needs no marks.
        FadeAlpha(1, 0, disappearDuration, 0).OnComplete(std::move(finish));
        return;
    }
    if (!HasMarks()) {
        finish();
        return;
    }
    MoveBetween(appearPosition->Position(), disappearPosition->Position(), disappearDuration, 0)
        .OnComplete(std::move(finish));
}

// isEnabled is not tested, because SetEnabled(false) clears it before calling this and the element
// must still be hidden.
void AnimatedUIPosition::SetDisappear() {
    KillTweens();
    isAppeared = false;
    if (fadingEffect && Target().HasCanvasGroup()) Target().SetAlpha(0);
    if (disappearPosition) Target().SetPosition(disappearPosition->Position());
    DeactivateIfWanted();
}

}  // namespace mivo
