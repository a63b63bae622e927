#pragma once
// The cat's skeleton on the skeletal runtime: CatSkeleton over a SkeletonAnimation.
// The bite of a clip is its "Bite" event; onBite comes when the body track passes it.
#include <string>

#include "cats/anim/cat_skeleton.h"
#include "platform/engine/event.h"

namespace mivo {

class SkeletonAnimation;

class RuntimeCatSkeleton : public CatSkeleton {
public:
    static constexpr const char* kBiteEvent = "Bite";

    // `skeleton` must outlive this object and hold its data already.
    explicit RuntimeCatSkeleton(SkeletonAnimation& skeleton);

    bool SetAnimation(int track, const Play& play) override;
    void ClearTrack(int track) override;
    float Duration(const std::string& name) const override;
    float BiteTime(const std::string& name) const override;
    bool SetSkin(const std::string& name) override;

private:
    SkeletonAnimation& m_skeleton;
    Subscription m_events;
};

}  // namespace mivo
