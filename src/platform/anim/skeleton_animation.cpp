/*
 * Poses a skeleton from its animation tracks and turns the pose into textured quads. SetData
 * builds the skeleton and its track state from one shared data object, and UseAnimator can put an
 * animator on top of that state. Update advances the state and applies it to the skeleton;
 * BuildMeshes later reads the resulting bone matrices, slot colours and draw order without
 * changing them. Skeleton and state are created and dropped together, so a check of either one
 * covers both.
 */
#include "platform/anim/skeleton_animation.h"

#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/log/platform_log.h"

namespace mivo {
namespace {

// The object's local-to-world map, read off three points: exact for any chain of
// positions, rotations and scales.
Affine2 ObjectMap(const Transform& transform) {
    // For an object at (5, 2) scaled by 2, o is (5, 2), x is (2, 0) and y is (0, 2), which gives
    // {2, 0, 0, 2, 5, 2}: the images of the axes are the columns.
    const Vec2 o = transform.TransformPoint({0, 0});
    const Vec2 x = transform.TransformPoint({1, 0}) - o;
    const Vec2 y = transform.TransformPoint({0, 1}) - o;
    return {x.x, y.x, x.y, y.y, o.x, o.y};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    // The animator goes first because it was built on *m_state and must not outlive it.
    m_animator.reset();
    m_state.reset();
    m_skeleton.reset();
    if (!data) return;
    // Copies the pointer here and moves it on the next line; the other way round the skeleton
    // would get an empty one.
    m_skeleton = std::make_unique<Skeleton>(data);
    m_state = std::make_unique<AnimationState>(std::move(data));
}

const SkeletonData& SkeletonAnimation::Data() const {
    // Static because a reference is returned: it has to outlive the call.
    static const SkeletonData empty;
    return m_skeleton ? m_skeleton->Data() : empty;
}

Skeleton& SkeletonAnimation::GetSkeleton() {
    if (!m_skeleton) SetData(std::make_shared<SkeletonData>());
    return *m_skeleton;
}

AnimationState& SkeletonAnimation::State() {
    if (!m_state) SetData(std::make_shared<SkeletonData>());
    return *m_state;
}

Animator* SkeletonAnimation::UseAnimator(std::shared_ptr<const AnimatorData> animator) {
    m_animator.reset();
    if (!animator) return nullptr;
    if (!m_skeleton) {
        PlatformLog::Warning("SkeletonAnimation on '" + GetGameObject().Name() + "': animator '" + animator->name +
                             "' given before any skeleton; it is not used");
        return nullptr;
    }
    // The animator works on *m_state, hence the check for a skeleton above.
    m_animator = std::make_unique<Animator>(std::move(animator), *m_state);
    return m_animator.get();
}

float SkeletonAnimation::AnimationDuration(std::string_view animation) const {
    return Data().AnimationDuration(animation);
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    if (!GetSkeleton().SetSkin(skin)) return false;
    // The new skin may hold other pictures under the same attachment names, so the slots are set
    // up again.
    m_skeleton->SetSlotsToSetupPose();
    return true;
}

void SkeletonAnimation::Pose() {
    if (m_state) m_state->Apply(*m_skeleton);
}

void SkeletonAnimation::Update() {
    if (!m_state) return;
    const Time& time = GetEngine().GetTime();
    const float dt = useRealTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (m_animator) m_animator->Update();
    m_state->Update(dt);
    m_state->Apply(*m_skeleton);
}

void SkeletonAnimation::BuildMeshes(const RenderContext& /*context*/, std::vector<RenderMesh>& out) const {
    if (!m_skeleton || color.a <= 0) return;
    Affine2 object = ObjectMap(GetTransform());
    // Multiplied on the right, so the mirror acts before the object's own map: (3, 2) becomes (-3,
    // 2) and is then placed.
    if (flipX) object = object * Affine2{-1, 0, 0, 1, 0, 0};
    const auto& bones = m_skeleton->Bones();
    const auto& slots = m_skeleton->Slots();
    const SkeletonData& data = m_skeleton->Data();
    for (int index : m_skeleton->DrawOrder()) {
        const Slot& slot = slots[index];
        const PictureAttachment* picture = slot.attachment;
        if (!picture) continue;
        const Color tint = Multiply(slot.color, color);
        if (tint.a <= 0) continue;
        // Read from right to left: picture to bone, bone to skeleton, skeleton to world. The same
        // index serves the posed slots and the setup slots.
        const Affine2 map =
            object * bones[data.slots[index].bone].world * Affine2::FromPose(picture->position, picture->rotation, {1, 1});
        // Puts the pivot at the local origin: size (200, 100) with pivot (0.5, 0.5) spans
        // -100..100 by -50..50.
        const Vec2 origin = -picture->pivot.Scaled(picture->size);
        const float left = origin.x, bottom = origin.y;
        const float right = left + picture->size.x, top = bottom + picture->size.y;

        RenderMesh& mesh = out.emplace_back();
        mesh.kind = TextureKind::Picture;
        mesh.picture = picture->art;
        // Rasterised at the size it covers on screen: the picture's sides as the
        // bone chain and the object stretch them.
        mesh.pictureWorldSize = {picture->size.x * std::hypot(map.a, map.c), picture->size.y * std::hypot(map.b, map.d)};
        auto corner = [&](float x, float y, float u, float v) { return MeshVertex{map.Apply({x, y}), {u, v}, tint}; };
        mesh.AddQuad(corner(left, bottom, 0, 1), corner(right, bottom, 1, 1), corner(right, top, 1, 0),
                     corner(left, top, 0, 0));
    }
}

}  // namespace mivo
