/*
 * Applies the three speeds once, at Awake; a field changed afterwards has no effect on its state
 * machine.
 */
#include "cats/anim/cat_animator_speed.h"

#include "cats/anim/cat_animator.h"

namespace mivo {

void CatAnimatorSpeed::Awake() {
    if (tailAnimator) tailAnimator->SetSpeed(tailAnimSpeed);
    if (defaultFaceAnimator) defaultFaceAnimator->SetSpeed(defaultFaceSpeed);
    if (shadowAnimator) shadowAnimator->SetSpeed(shadowSpeed);
}

}  // namespace mivo
