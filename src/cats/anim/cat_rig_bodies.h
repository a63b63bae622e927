#pragma once
// What ties the animated cat's two bodies to the runtime: the adapters the cat's
// behaviour talks through, the state machines beside each body's own (tail,
// blinking eyes, shadow; the face on the state-machine body), which it advances
// every frame, and the clip events of the body and face state machines, handed
// to the components that handle them. Lives on the cat's "Body" object; the
// cat builder fills it. Both SkeletonAnimation objects must outlive it (they are
// its object's children).
#include <memory>
#include <vector>

#include "cats/anim/cat_skeleton.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class Animator;
struct AnimatorData;
class CatFaceAnimation;
class CatFullBodyAnimController;
class RuntimeCatAnimator;
class SkeletonAnimation;

class CatRigBodies : public Component {
public:
    // A state machine beside a skeleton's own, on one of its other tracks.
    Animator* AddAnimator(SkeletonAnimation& skeleton, std::shared_ptr<const AnimatorData> data);
    // The adapter of an animator, owned here.
    RuntimeCatAnimator& Adapt(Animator& animator, SkeletonAnimation& skeleton);
    // The clip body's skeleton; skins go to `alsoSkinned` too (the other body).
    CatSkeleton& ClipSkeleton(SkeletonAnimation& clipBody, SkeletonAnimation& alsoSkinned);
    // The clip events of the state-machine body's animators go to these.
    void HandleClipEvents(Animator& body, Animator& face, CatFullBodyAnimController& controller,
                          CatFaceAnimation& faceAnimation);

protected:
    void Update() override;

private:
    struct Extra {
        std::unique_ptr<Animator> animator;
        SkeletonAnimation* skeleton = nullptr;
    };
    std::vector<Extra> m_extras;
    std::vector<std::unique_ptr<RuntimeCatAnimator>> m_adapters;
    std::unique_ptr<CatSkeleton> m_clipSkeleton;
    std::vector<Subscription> m_handlers;
};

}  // namespace mivo
