/*
 * Keeps the changing pose of a skeleton beside its shared, constant data. Bones and slots run
 * parallel to the lists in SkeletonData, so one index serves both. A slot remembers its attachment
 * by name, and Resolve turns that name into a picture under the current skin; this is what lets
 * SetSkin swap pictures without touching the pose. World transforms are computed only by
 * UpdateWorldTransforms, so it has to run after local poses change.
 */
#include "platform/anim/skeleton.h"

#include <cassert>

#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// A single empty instance, built on first use and shared by each skeleton that was given no data.
const std::shared_ptr<const SkeletonData>& EmptyData() {
    static const std::shared_ptr<const SkeletonData> empty = std::make_shared<SkeletonData>();
    return empty;
}

}  // namespace

// The skin is chosen and the lists are sized before the setup pose is applied, since resolving
// attachments reads both.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    assert(m_data && "A Skeleton needs its data");
    if (!m_data) m_data = EmptyData();
    m_skin = m_data->DefaultSkin();
    if (m_skin) m_skinName = m_skin->name;
    m_bones.resize(m_data->bones.size());
    m_slots.resize(m_data->slots.size());
    SetToSetupPose();
    UpdateWorldTransforms();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        const BoneData& setup = m_data->bones[i];
        m_bones[i].position = setup.position;
        m_bones[i].rotation = setup.rotation;
        m_bones[i].scale = setup.scale;
    }
}

// Slot i returns to place i in the draw order, so the setup order is the order of the slots in the
// data.
void Skeleton::SetSlotsToSetupPose() {
    m_drawOrder.resize(m_slots.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const SlotData& setup = m_data->slots[i];
        m_slots[i].color = setup.color;
        SetAttachment(static_cast<int>(i), setup.attachment);
        m_drawOrder[i] = static_cast<int>(i);
    }
}

bool Skeleton::SetSkin(std::string_view skin) {
    const SkinData* found = skin.empty() ? nullptr : m_data->FindSkin(skin);
    if (!found) {
        PlatformLog::Error("Skeleton '" + m_data->name + "': no skin named '" + std::string(skin) +
                           "'; it keeps the skin '" + m_skinName + "'");
        return false;
    }
    // Must change before the loop, because Resolve reads m_skin.
    m_skin = found;
    m_skinName = found->name;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].attachment = Resolve(static_cast<int>(i), m_slots[i].attachmentName);
    }
    return true;
}

void Skeleton::SetAttachment(int slot, std::string_view attachment) {
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) return;
    Slot& s = m_slots[slot];
    // The shortcut needs a picture as well as an equal name; a name that found none is looked up
    // again.
    if (s.attachmentName == attachment && (s.attachment || attachment.empty())) return;
    s.attachmentName = attachment;
    s.attachment = Resolve(slot, attachment);
}

const PictureAttachment* Skeleton::Resolve(int slot, std::string_view attachment) const {
    if (attachment.empty()) return nullptr;
    if (m_skin) {
        if (const PictureAttachment* own = m_skin->Find(slot, attachment)) return own;
    }
    const SkinData* fallback = m_data->DefaultSkin();
    // When the default skin is the current one it has just been searched, so it is not tried
    // twice.
    return fallback && fallback != m_skin ? fallback->Find(slot, attachment) : nullptr;
}

void Skeleton::UpdateWorldTransforms() {
    // Parents come first in the list (the loader checks it), so one pass suffices.
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& bone = m_bones[i];
        const Affine2 local = Affine2::FromPose(bone.position, bone.rotation, bone.scale);
        // A negative parent marks a root, whose local map already is its world map.
        const int parent = m_data->bones[i].parent;
        bone.world = parent >= 0 ? m_bones[parent].world * local : local;
    }
}

Bone* Skeleton::FindBone(std::string_view bone) {
    const int i = m_data->FindBone(bone);
    // Points into m_bones, so writes through it change this skeleton's pose.
    return i < 0 ? nullptr : &m_bones[i];
}

const Bone* Skeleton::FindBone(std::string_view bone) const {
    const int i = m_data->FindBone(bone);
    return i < 0 ? nullptr : &m_bones[i];
}

Slot* Skeleton::FindSlot(std::string_view slot) {
    const int i = m_data->FindSlot(slot);
    return i < 0 ? nullptr : &m_slots[i];
}

}  // namespace mivo
