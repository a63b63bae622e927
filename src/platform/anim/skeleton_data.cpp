/*
 * Looks up parts of a skeleton by name with linear searches, where the first match wins and a miss
 * gives -1 or nullptr. The duration lookup builds on the animation lookup.
 */
#include "platform/anim/skeleton_data.h"

namespace mivo {
namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

const PictureAttachment* SkinData::Find(int slot, std::string_view attachment) const {
    // The map is keyed by an owned string, so the view is copied for the search.
    const auto it = attachments.find({slot, std::string(attachment)});
    return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::FindBone(std::string_view bone) const { return IndexByName(bones, bone); }
int SkeletonData::FindSlot(std::string_view slot) const { return IndexByName(slots, slot); }

const SkinData* SkeletonData::FindSkin(std::string_view skin) const {
    const int i = IndexByName(skins, skin);
    // Points into the vector, so it holds only while the vector is neither changed nor destroyed.
    return i < 0 ? nullptr : &skins[i];
}

const AnimationData* SkeletonData::FindAnimation(std::string_view animation) const {
    const int i = IndexByName(animations, animation);
    return i < 0 ? nullptr : &animations[i];
}

float SkeletonData::AnimationDuration(std::string_view animation) const {
    const AnimationData* found = FindAnimation(animation);
    return found ? found->duration : 0;
}

}  // namespace mivo
