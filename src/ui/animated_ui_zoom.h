#pragma once
// An element that grows in from startScale and shrinks back to it, fading on its
// canvas group as it goes.
//
//   Appear      already shown: onComplete at once. Otherwise shown, activated;
//               over appearDuration after appearDelay alpha 0 -> 1 and scale
//               startScale -> endScale; then onComplete.
//   Disappear   not shown: onComplete at once. Otherwise over disappearDuration (no
//               delay) alpha 1 -> 0 and scale endScale -> startScale; deactivated
//               (deactivateOnDisappear); then onComplete.
//   SetDisappear  alpha 0 and deactivated (deactivateOnDisappear), at once.
// isEnabled is not consulted. Without a canvas group nothing is tweened (not even
// the scale): onComplete runs at once and the element stays active.
//
// The toolkit is flat, so the scales have two axes (a depth scale has no meaning).

#include "ui/animated_ui_fade.h"

namespace mivo {

// The fade, with the scale tweened beside it.
class AnimatedUIZoom : public AnimatedUIFade {
public:
    using AnimatedUIFade::AnimatedUIFade;

    // Scene values: from nothing to full size by default.
    Vec2 startScale{0, 0};
    Vec2 endScale{1, 1};

protected:
    TweenHandle BesideAppear(float duration, double delay) override {
        return ScaleBetween(startScale, endScale, duration, delay);
    }
    TweenHandle BesideDisappear(float duration) override { return ScaleBetween(endScale, startScale, duration, 0); }
};

}  // namespace mivo
