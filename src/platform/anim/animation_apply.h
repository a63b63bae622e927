#pragma once
// Writing one animation's pose at a time into a skeleton, on top of what the
// skeleton holds (the setup pose or lower tracks). Split in two because mixing
// blends the numbers but not the attachments and draw order.

#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_data.h"

namespace mivo {

// The value of a channel at `time`: the first key's before it, the last key's
// after it, the curve of the key before `time` between two keys.
float SampleKeys(const std::vector<AnimKey<float>>& keys, float time);
Vec2 SampleKeys(const std::vector<AnimKey<Vec2>>& keys, float time);
Color SampleKeys(const std::vector<AnimKey<Color>>& keys, float time);

// Rotation, position, scale (relative to the setup pose) and slot colours.
void ApplyNumbers(const AnimationData& animation, float time, Skeleton& skeleton);
// Attachments and draw order.
void ApplyDiscrete(const AnimationData& animation, float time, Skeleton& skeleton);

}  // namespace mivo
