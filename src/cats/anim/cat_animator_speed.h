#pragma once
// Slows the cat's secondary state machines (tail, resting face, shadow) to a
// tenth of their clips' speed when created: those clips are authored as long
// loops that would flicker at full speed beside the body.
#include "platform/engine/component.h"

namespace mivo {

class CatAnimator;

class CatAnimatorSpeed : public Component {
public:
    float tailAnimSpeed = 0.1f;
    float defaultFaceSpeed = 0.1f;
    float shadowSpeed = 0.1f;
    CatAnimator* tailAnimator = nullptr;
    CatAnimator* defaultFaceAnimator = nullptr;
    CatAnimator* shadowAnimator = nullptr;

protected:
    void Awake() override;
};

}  // namespace mivo
