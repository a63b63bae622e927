/*
 * Drives a SkeletonAnimation through the CatSkeleton interface and turns its bite events into
 * onBite. Without skeleton data each call does nothing or answers false or 0.
 */
#include "cats/anim/runtime_cat_skeleton.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton_animation.h"

namespace mivo {

RuntimeCatSkeleton::RuntimeCatSkeleton(SkeletonAnimation& skeleton) : m_skeleton(skeleton) {
    // The subscription is made only here, so data that arrives later would bring no bites.
    if (!m_skeleton.HasData()) return;
    m_events = m_skeleton.State().onEvent.Subscribe([this](const AnimationEventInfo& info) {
        // The same event on another track is ignored.
        if (info.track == kBodyTrack && info.key && info.key->name == kBiteEvent) onBite.Raise();
    });
}

bool RuntimeCatSkeleton::SetAnimation(int track, const Play& play) {
    if (!m_skeleton.HasData()) return false;
    TrackEntry* entry = m_skeleton.State().SetAnimation(track, play.name, play.loop);
    if (!entry) return false;  // refused and logged by the runtime
    // NaN or infinity plays at normal speed and a negative scale freezes the clip: -0.5 becomes 0.
    entry->timeScale = std::isfinite(play.timeScale) ? std::max(0.0f, play.timeScale) : 1.0f;
    // A start past the end lands on the end: 2 s into a 0.45 s clip gives 0.45.
    entry->time = std::clamp(play.startAt, 0.0f, entry->Duration());
    return true;
}

void RuntimeCatSkeleton::ClearTrack(int track) {
    if (m_skeleton.HasData()) m_skeleton.State().ClearTrack(track);
}

float RuntimeCatSkeleton::Duration(const std::string& name) const {
    return m_skeleton.HasData() ? m_skeleton.AnimationDuration(name) : 0;
}

// Takes the first bite event in the clip's list. 0 stands for no bite, an unknown clip and missing
// data alike.
float RuntimeCatSkeleton::BiteTime(const std::string& name) const {
    if (!m_skeleton.HasData() || name.empty()) return 0;
    for (const AnimationData& animation : m_skeleton.Data().animations) {
        if (animation.name != name) continue;
        for (const EventKey& key : animation.events) {
            if (key.name == kBiteEvent) return key.time;
        }
        return 0;
    }
    return 0;
}

bool RuntimeCatSkeleton::SetSkin(const std::string& name) {
    if (!m_skeleton.HasData()) return false;
    // Asked first, so an unknown skin is reported once, by the caller that names the cat.
    const auto& skins = m_skeleton.Data().skins;
    if (std::none_of(skins.begin(), skins.end(), [&](const SkinData& skin) { return skin.name == name; })) return false;
    return m_skeleton.SetSkin(name);
}

}  // namespace mivo
