#pragma once
// One posed copy of a SkeletonData: the current local pose of every bone, the
// attachment and colour of every slot, the draw order and the skin. Animations
// (AnimationState::Apply) write the local pose; UpdateWorldTransforms turns it
// into each bone's map in skeleton space (y up, the skeleton's origin at 0,0).
//
// Plain value type, main thread only; many Skeletons may share one data.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/affine.h"
#include "platform/anim/skeleton_data.h"

namespace mivo {

struct Bone {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Affine2 world;  // skeleton space, valid after UpdateWorldTransforms
};

struct Slot {
    std::string attachmentName;  // empty: nothing shown
    // The picture the current skin gives that name (default skin as fallback);
    // nullptr when neither has it.
    const PictureAttachment* attachment = nullptr;
    Color color = Color::White();
};

class Skeleton {
public:
    // `data` must not be null (assert; an empty skeleton in release).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return m_data; }

    // Bones, slots and draw order back to the file's setup pose.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Attachments, colours and draw order back to the setup pose (under the current skin).
    void SetSlotsToSetupPose();

    // Switches to the skin of that name; the slots then show its pictures for the
    // attachment names they hold. An unknown or empty name logs one Error line
    // naming the skeleton and the skin, and the current skin stays: false.
    // Callers that want the setup pose back call SetSlotsToSetupPose after.
    bool SetSkin(std::string_view skin);
    // The current skin's name ("default" when the file has one and none was set).
    const std::string& SkinName() const { return m_skinName; }

    // Shows `attachment` on the slot (empty hides it). Not an error when the skin
    // has no picture of that name: the slot shows nothing.
    void SetAttachment(int slot, std::string_view attachment);

    void UpdateWorldTransforms();

    std::vector<Bone>& Bones() { return m_bones; }
    const std::vector<Bone>& Bones() const { return m_bones; }
    std::vector<Slot>& Slots() { return m_slots; }
    const std::vector<Slot>& Slots() const { return m_slots; }
    // Slot indices, back to front.
    std::vector<int>& DrawOrder() { return m_drawOrder; }
    const std::vector<int>& DrawOrder() const { return m_drawOrder; }

    // By name; nullptr when there is none.
    Bone* FindBone(std::string_view bone);
    const Bone* FindBone(std::string_view bone) const;
    Slot* FindSlot(std::string_view slot);

private:
    const PictureAttachment* Resolve(int slot, std::string_view attachment) const;

    std::shared_ptr<const SkeletonData> m_data;
    const SkinData* m_skin = nullptr;
    std::string m_skinName;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<int> m_drawOrder;
};

}  // namespace mivo
