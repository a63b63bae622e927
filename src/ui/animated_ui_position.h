#pragma once
// An element that slides in from one mark to another (appearPosition,
// disappearPosition: two other elements marking the places), fading on its canvas
// group as it comes when fadingEffect is set.
//
//   Appear      disabled (isEnabled false): nothing at all, onComplete is not
//               called. Already shown: OnAppeared(this), then onComplete.
//               Otherwise shown; without both marks onComplete at once. With both:
//               activated; with fadingEffect alpha 0 -> 1; the element jumps to
//               disappearPosition and moves to appearPosition; both over
//               appearDuration after appearDelay; then OnAppeared(this) and
//               onComplete.
//   Disappear   disabled: nothing at all. Not shown: onComplete at once. Otherwise
//               with fadingEffect alpha 1 -> 0 where it stands; without it the
//               element jumps to appearPosition and moves to disappearPosition;
//               over disappearDuration (no delay); then deactivated
//               (deactivateOnDisappear) and onComplete.
//   SetDisappear  alpha 0 (fadingEffect), placed at disappearPosition (when set),
//               deactivated (deactivateOnDisappear), at once; also while disabled.
// With fadingEffect and no canvas group Appear and Disappear tween nothing and
// call onComplete at once (the element stays active).

#include "ui/animated_ui.h"

namespace mivo {

class AnimatedUIPosition : public AnimatedUI {
public:
    using AnimatedUI::AnimatedUI;

    void Appear(Action onComplete) override;
    void Disappear(Action onComplete) override;
    void SetDisappear() override;

    // Both marks as toolkit nodes laid out like the element (see ui_node_target.h).
    void SetMarks(UiNode& appear, UiNode& disappear);

    // Scene values. The marks are read when a tween starts, so they may follow the
    // layout; null means unset.
    const AnimatedUiTarget* appearPosition = nullptr;
    const AnimatedUiTarget* disappearPosition = nullptr;
    bool fadingEffect = true;

private:
    bool HasMarks() const { return appearPosition && disappearPosition; }

    std::unique_ptr<AnimatedUiTarget> m_ownedAppearMark;
    std::unique_ptr<AnimatedUiTarget> m_ownedDisappearMark;
};

}  // namespace mivo
