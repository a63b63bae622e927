/*
 * Looks up keys by time and writes the results into a skeleton's bones and slots. Numbers are
 * interpolated, while attachments and draw order step from key to key. Both ways share Find, which
 * needs keys sorted by time. A channel without keys leaves its field as it was.
 */
#include "platform/anim/animation_apply.h"

#include <algorithm>

namespace mivo {
namespace {

float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Last key at or before `time` (0 when `time` comes before every key).
template <class T>
std::size_t Find(const std::vector<AnimKey<T>>& keys, float time) {
    // upper_bound gives the first key later than `time`, so the wanted one is just before it. Of
    // several keys at the same time, the last wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const AnimKey<T>& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

template <class T>
T Sample(const std::vector<AnimKey<T>>& keys, float time) {
    // Needs at least one key; ApplyNumbers tests each channel before calling.
    if (time <= keys.front().time) return keys.front().value;
    const std::size_t i = Find(keys, time);
    if (i + 1 >= keys.size()) return keys[i].value;
    const AnimKey<T>& a = keys[i];
    const AnimKey<T>& b = keys[i + 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return Mix(a.value, b.value, a.curve.Apply((time - a.time) / span));
}

}  // namespace

float SampleKeys(const std::vector<AnimKey<float>>& keys, float time) { return Sample(keys, time); }
Vec2 SampleKeys(const std::vector<AnimKey<Vec2>>& keys, float time) { return Sample(keys, time); }
Color SampleKeys(const std::vector<AnimKey<Color>>& keys, float time) { return Sample(keys, time); }

void ApplyNumbers(const AnimationData& animation, float time, Skeleton& skeleton) {
    const SkeletonData& data = skeleton.Data();
    auto& bones = skeleton.Bones();
    for (const BoneChannels& c : animation.bones) {
        const BoneData& setup = data.bones[c.bone];
        Bone& bone = bones[c.bone];
        // Starts from the setup value, not the bone's present one: setup 30 and a sampled 15 give
        // 45 whatever a lower track wrote.
        if (!c.rotation.empty()) bone.rotation = setup.rotation + Sample(c.rotation, time);
        if (!c.position.empty()) bone.position = setup.position + Sample(c.position, time);
        if (!c.scale.empty()) bone.scale = setup.scale.Scaled(Sample(c.scale, time));
    }
    auto& slots = skeleton.Slots();
    for (const SlotChannels& c : animation.slots) {
        if (!c.color.empty()) slots[c.slot].color = Sample(c.color, time);
    }
}

void ApplyDiscrete(const AnimationData& animation, float time, Skeleton& skeleton) {
    for (const SlotChannels& c : animation.slots) {
        // Before the first key Find answers 0, so the first attachment already shows.
        if (!c.attachment.empty()) skeleton.SetAttachment(c.slot, c.attachment[Find(c.attachment, time)].value);
    }
    if (!animation.drawOrder.empty()) skeleton.DrawOrder() = animation.drawOrder[Find(animation.drawOrder, time)].value;
}

}  // namespace mivo
