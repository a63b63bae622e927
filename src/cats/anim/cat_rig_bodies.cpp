/*
 * Owns the objects that connect a cat's two bodies to its behaviour and keeps them alive as long
 * as this component. The add and adapt calls build an object, store it here and hand back a bare
 * pointer or reference, which callers must not keep beyond this component. Update advances only
 * the state machines made by AddAnimator; an animator passed to Adapt or HandleClipEvents is not
 * driven from here unless it came from there.
 */
#include "cats/anim/cat_rig_bodies.h"

#include "cats/anim/cat_face_animation.h"
#include "cats/anim/cat_full_body_anim_controller.h"
#include "cats/anim/runtime_cat_animator.h"
#include "cats/anim/runtime_cat_skeleton.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"

namespace mivo {
namespace {

// Skins go to both bodies, so the switch between them never changes the cat.
class TwinSkinnedSkeleton : public RuntimeCatSkeleton {
public:
    TwinSkinnedSkeleton(SkeletonAnimation& clipBody, SkeletonAnimation& twin)
        : RuntimeCatSkeleton(clipBody), m_twin(twin) {}
    bool SetSkin(const std::string& name) override {
        // The clip body decides: when it refuses the skin, the twin is not touched and both keep
        // the old one.
        if (!RuntimeCatSkeleton::SetSkin(name)) return false;
        m_twin.SetSkin(name);
        return true;
    }

private:
    SkeletonAnimation& m_twin;
};

}  // namespace

Animator* CatRigBodies::AddAnimator(SkeletonAnimation& skeleton, std::shared_ptr<const AnimatorData> data) {
    // Callers must expect null here, when there is no animator data or the skeleton has nothing
    // loaded.
    if (!data || !skeleton.HasData()) return nullptr;
    // The animator works on the skeleton's own animation state. It sits on the heap, so the
    // returned pointer stays valid when m_extras grows and moves its entries.
    m_extras.push_back({std::make_unique<Animator>(std::move(data), skeleton.State()), &skeleton});
    return m_extras.back().animator.get();
}

RuntimeCatAnimator& CatRigBodies::Adapt(Animator& animator, SkeletonAnimation& skeleton) {
    m_adapters.push_back(std::make_unique<RuntimeCatAnimator>(animator, skeleton.State()));
    return *m_adapters.back();
}

CatSkeleton& CatRigBodies::ClipSkeleton(SkeletonAnimation& clipBody, SkeletonAnimation& alsoSkinned) {
    // Meant for one call per object: a second call destroys the first skeleton and leaves the
    // reference handed out earlier dangling.
    m_clipSkeleton = std::make_unique<TwinSkinnedSkeleton>(clipBody, alsoSkinned);
    return *m_clipSkeleton;
}

void CatRigBodies::HandleClipEvents(Animator& body, Animator& face, CatFullBodyAnimController& controller,
                                    CatFaceAnimation& faceAnimation) {
    // The handlers keep these bare pointers, so both components must live as long as the animators
    // can still raise clip events.
    CatFullBodyAnimController* c = &controller;
    CatFaceAnimation* f = &faceAnimation;
    m_handlers.push_back(body.OnCall("AnimEventLiemChanToIdleStart", [c] { c->AnimEventLiemChanToIdleStart(); }));
    m_handlers.push_back(body.OnCall("Idle_Playing", [c] { c->Idle_Playing(); }));
    m_handlers.push_back(body.OnCall("CheckStateAfterMiss", [c] { c->CheckStateAfterMiss(); }));
    m_handlers.push_back(body.OnCall("OnCatEatingShortNote", [f] { f->OnCatEatingShortNote(); }));
    // The body's short eat closing: the face's short-eat flag goes down with it.
    m_handlers.push_back(body.OnCall("OnEatFinish", [f] { f->OnEatShortFinish(); }));
    m_handlers.push_back(face.OnCall("OnEatShortFinish", [f] { f->OnEatShortFinish(); }));
    m_handlers.push_back(face.OnCall("OnCloseEyeFinishAfterLongNote", [f] { f->OnCloseEyeFinishAfterLongNote(); }));
}

void CatRigBodies::Update() {
    // The side state machines move on only with their body shown (the hidden
    // body's clips stand still too).
    for (Extra& extra : m_extras) {
        if (extra.skeleton->GetGameObject().ActiveInHierarchy()) extra.animator->Update();
    }
}

}  // namespace mivo
