#pragma once
// A skeleton as its file describes it, loaded once and shared (read-only) by every
// Skeleton instance that poses it: bones, slots, pictures per skin, animations.
// The file format is documented in assets/art/cats/README.md ("Skeleton and
// animation format"); skeleton_loader.h reads it.
//
// Indices: bones are listed parents first (a bone's parent has a smaller index),
// slots in their setup draw order (index 0 is drawn first, at the back).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/engine/math.h"

namespace mivo {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root
    // Setup pose relative to the parent: scale, then rotation, then position.
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

// A picture drawn on a slot's bone: the rectangle `size` (skeleton units) with
// `pivot` (0..1 from its bottom-left) at `position`, turned by `rotation`, all in
// the bone's space.
struct PictureAttachment {
    std::string art;  // resource name of the SVG ("art/cats/left/head")
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    float rotation = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;             // index into SkeletonData::bones
    std::string attachment;   // setup attachment name; empty: nothing shown
    Color color = Color::White();
};

// A skin: (slot index, attachment name) -> picture. Lookups fall back to the
// skin named "default" when the current skin has no entry.
struct SkinData {
    std::string name;
    std::map<std::pair<int, std::string>, PictureAttachment> attachments;

    const PictureAttachment* Find(int slot, std::string_view attachment) const;
};

// One key of a channel. `curve` leads from this key to the next one.
template <class T>
struct AnimKey {
    float time = 0;
    T value{};
    Curve curve;
};

struct BoneChannels {
    int bone = 0;
    std::vector<AnimKey<float>> rotation;  // degrees added to the setup rotation
    std::vector<AnimKey<Vec2>> position;   // added to the setup position
    std::vector<AnimKey<Vec2>> scale;      // multiplies the setup scale
};

struct SlotChannels {
    int slot = 0;
    // Attachment names; an empty name hides the slot. Curves do not apply: a key
    // holds until the next one.
    std::vector<AnimKey<std::string>> attachment;
    std::vector<AnimKey<Color>> color;     // replaces the setup colour
};

struct EventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds: the file's "length", else the last key's time
    std::vector<BoneChannels> bones;
    std::vector<SlotChannels> slots;
    // Each key holds a whole draw order: slot indices, back to front, a permutation
    // of every slot.
    std::vector<AnimKey<std::vector<int>>> drawOrder;
    std::vector<EventKey> events;  // sorted by time
};

struct SkeletonData {
    std::string name;  // the file's resource name, for log lines
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // "default" first when the file has it
    std::vector<std::string> eventNames;
    std::vector<AnimationData> animations;

    // Each answers -1 / nullptr when there is no such name (no log line).
    int FindBone(std::string_view bone) const;
    int FindSlot(std::string_view slot) const;
    const SkinData* FindSkin(std::string_view skin) const;
    const SkinData* DefaultSkin() const { return FindSkin("default"); }
    const AnimationData* FindAnimation(std::string_view animation) const;
    // Seconds; 0 when there is no animation of that name (no log line).
    float AnimationDuration(std::string_view animation) const;
};

}  // namespace mivo
