#pragma once
// An element that fades in and out on its canvas group.
//
//   Appear      already shown: onComplete at once. Otherwise shown, activated,
//               alpha 0 -> 1 over appearDuration after appearDelay, then onComplete.
//   Disappear   not shown: onComplete at once. Otherwise alpha 1 -> 0 over
//               disappearDuration (no delay), deactivated (deactivateOnDisappear),
//               then onComplete.
//   SetDisappear  alpha 0 and deactivated (deactivateOnDisappear), at once.
// isEnabled is not consulted: a disabled fade element appears all the same.
// Without a canvas group nothing is tweened: onComplete runs at once and the
// element stays active.

#include "ui/animated_ui.h"

namespace mivo {

class AnimatedUIFade : public AnimatedUI {
public:
    using AnimatedUI::AnimatedUI;

    void Appear(Action onComplete) override;
    void Disappear(Action onComplete) override;
    void SetDisappear() override;

protected:
    // A tween that runs beside the fade over the same time (the zoom's scale), or
    // an empty handle. When given, it is created after the fade, so its completion
    // comes last and both final values are written when onComplete runs.
    virtual TweenHandle BesideAppear(float /*duration*/, double /*delay*/) { return {}; }
    virtual TweenHandle BesideDisappear(float /*duration*/) { return {}; }
};

}  // namespace mivo
