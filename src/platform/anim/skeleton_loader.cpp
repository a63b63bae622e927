/*
 * Turns parsed JSON into SkeletonData, resolving names to indices and checking each field on the
 * way. The sections are read in dependency order: slots look up bones, skins look up slots, and
 * animation channels look up bones, slots and event names. The readers fill one shared object and
 * report a fault through Fail together with the path of the field. LoadSkeletonData catches the
 * fault, reports it and drops the half-filled object, so a caller gets either complete data or
 * nullptr. Within an animation, the channels share a running last key time that becomes its
 * duration.
 */
#include "platform/anim/skeleton_loader.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_json.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

using nlohmann::json;
using namespace anim_json;

constexpr int kFormatVersion = 1;

// Fills the bone list in file order. A bone is appended only once it is complete, so the name
// lookups in the loop see just the bones before it.
void ReadBones(const json& list, const std::string& path, SkeletonData& out) {
    RequireArray(list, path);
    if (list.empty()) Fail(path, "should hold at least one bone");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(path, i);
        const json& entry = list[i];
        RequireObject(entry, at);
        OnlyKeys(entry, at, {"name", "parent", "position", "rotation", "scale"});
        BoneData bone;
        bone.name = Name(Require(entry, "name", at), Member(at, "name"));
        // Names must be unique because parents, slots and channels refer to bones by name, and a
        // lookup would only ever reach the first of two.
        if (out.FindBone(bone.name) >= 0) Fail(Member(at, "name"), "another bone is named '" + bone.name + "'");
        if (const json* parent = Find(entry, "parent")) {
            const std::string parentName = Name(*parent, Member(at, "parent"));
            // The current bone is not in the list yet, so it can't name itself or a later bone as
            // parent. This gives every parent a smaller index than its child and rules out cycles.
            // With root, body, head in that order, head may name body and gets parent 1, while
            // body naming head is refused.
            bone.parent = out.FindBone(parentName);
            if (bone.parent < 0) Fail(Member(at, "parent"), "no bone named '" + parentName + "' before this one");
        }
        if (const json* v = Find(entry, "position")) bone.position = Pair(*v, Member(at, "position"));
        if (const json* v = Find(entry, "rotation")) bone.rotation = Number(*v, Member(at, "rotation"));
        if (const json* v = Find(entry, "scale")) bone.scale = Pair(*v, Member(at, "scale"));
        out.bones.push_back(std::move(bone));
    }
}

// Needs the bones to be read already. File order becomes the slot index, which skins and draw
// orders use from then on.
void ReadSlots(const json& list, const std::string& path, SkeletonData& out) {
    RequireArray(list, path);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(path, i);
        const json& entry = list[i];
        RequireObject(entry, at);
        OnlyKeys(entry, at, {"name", "bone", "show", "color"});
        SlotData slot;
        slot.name = Name(Require(entry, "name", at), Member(at, "name"));
        if (out.FindSlot(slot.name) >= 0) Fail(Member(at, "name"), "another slot is named '" + slot.name + "'");
        const std::string boneName = Name(Require(entry, "bone", at), Member(at, "bone"));
        slot.bone = out.FindBone(boneName);
        if (slot.bone < 0) Fail(Member(at, "bone"), "no bone named '" + boneName + "'");
        // The attachment name is not checked against a skin here, since the skins are read after
        // the slots.
        if (const json* v = Find(entry, "show")) slot.attachment = Text(*v, Member(at, "show"));
        if (const json* v = Find(entry, "color")) slot.color = ColorValue(*v, Member(at, "color"));
        out.slots.push_back(std::move(slot));
    }
}

PictureAttachment ReadPicture(const json& entry, const std::string& at) {
    RequireObject(entry, at);
    OnlyKeys(entry, at, {"art", "size", "pivot", "position", "rotation"});
    PictureAttachment picture;
    picture.art = Name(Require(entry, "art", at), Member(at, "art"));
    picture.size = Pair(Require(entry, "size", at), Member(at, "size"));
    // Written as a negated test so that a NaN side would be refused too, as every comparison with
    // NaN is false.
    if (!(picture.size.x > 0 && picture.size.y > 0)) Fail(Member(at, "size"), "both sides should be above 0");
    if (const json* v = Find(entry, "pivot")) picture.pivot = Pair(*v, Member(at, "pivot"));
    if (const json* v = Find(entry, "position")) picture.position = Pair(*v, Member(at, "position"));
    if (const json* v = Find(entry, "rotation")) picture.rotation = Number(*v, Member(at, "rotation"));
    return picture;
}

// Needs the slots, since each entry is stored under a slot index. The skins come as a JSON object,
// so they are visited in the order of the parsed object, not necessarily that of the file.
void ReadSkins(const json& skins, const std::string& path, SkeletonData& out) {
    RequireObject(skins, path);
    for (auto skin = skins.begin(); skin != skins.end(); ++skin) {
        const std::string at = Member(path, skin.key());
        if (skin.key().empty()) Fail(at, "a skin needs a name");
        RequireObject(*skin, at);
        SkinData data;
        data.name = skin.key();
        for (auto entry = skin->begin(); entry != skin->end(); ++entry) {
            const std::string key = entry.key();
            const std::string entryPath = Member(at, key);
            // Splits at the first slash, so an attachment name may contain more of them:
            // "head/happy/1" is slot "head" with attachment "happy/1". A key without a slash, or
            // with nothing on one side of the first one as in "/happy" or "head/", is refused.
            const auto slash = key.find('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == key.size()) {
                Fail(entryPath, "should be named \"slot/attachment\"");
            }
            const std::string slotName = key.substr(0, slash);
            const int slot = out.FindSlot(slotName);
            if (slot < 0) Fail(entryPath, "no slot named '" + slotName + "'");
            data.attachments[{slot, key.substr(slash + 1)}] = ReadPicture(*entry, entryPath);
        }
        out.skins.push_back(std::move(data));
    }
    // The fallback skin is looked up first by every slot change; keep it in front.
    std::stable_partition(out.skins.begin(), out.skins.end(),
                          [](const SkinData& s) { return s.name == "default"; });
}

// Collects the names that event keys may use. It has to run before the animations are read,
// because each event key is checked against this list.
void ReadEventNames(const json& list, const std::string& path, SkeletonData& out) {
    RequireArray(list, path);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string name = Name(list[i], Item(path, i));
        if (std::find(out.eventNames.begin(), out.eventNames.end(), name) != out.eventNames.end()) {
            Fail(Item(path, i), "'" + name + "' is listed twice");
        }
        out.eventNames.push_back(std::move(name));
    }
}

// Accepts two named shapes or four numbers, the control points of a Bezier curve. A key without a
// curve doesn't get here and keeps the default Curve.
Curve ReadCurve(const json& value, const std::string& at) {
    if (value.is_string()) {
        const std::string kind = value.get<std::string>();
        if (kind == "linear") return Curve::Linear();
        if (kind == "stepped") return Curve::Stepped();
        Fail(at, "should be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
    }
    if (!value.is_array() || value.size() != 4) Fail(at, "should be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
    const float x1 = Number(value[0], Item(at, 0));
    const float y1 = Number(value[1], Item(at, 1));
    const float x2 = Number(value[2], Item(at, 2));
    const float y2 = Number(value[3], Item(at, 3));
    // With both x values in 0..1 the curve never runs backwards along its time axis, so each
    // moment has one value. The y values are left free, which lets a curve overshoot its end
    // value: [0.3, 0, 0.5, 1.4] is accepted, [1.2, 0, 0.5, 1] is not.
    if (x1 < 0 || x1 > 1 || x2 < 0 || x2 > 1) Fail(at, "x1 and x2 should lie in 0..1");
    return Curve::Bezier(x1, y1, x2, y2);
}

// Reads the keys of one channel; `readValue(json, path)` turns a key's value into T.
template <class T, class ReadValue>
std::vector<AnimKey<T>> ReadKeys(const json& list, const std::string& path, bool curves, ReadValue readValue,
                                 float& lastTime) {
    // With `curves` set a key may carry a curve; without it the key is an event and may carry the
    // int, float and string fields, which the caller reads itself. `lastTime` is only ever raised,
    // so one variable can run through all channels of an animation.
    RequireArray(list, path);
    // Claim relies on this: a channel that has been read is never empty, so an empty vector means
    // the property is still free.
    if (list.empty()) Fail(path, "should hold at least one key");
    std::vector<AnimKey<T>> keys;
    float previous = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Item(path, i);
        const json& entry = list[i];
        RequireObject(entry, at);
        if (curves) {
            OnlyKeys(entry, at, {"at", "value", "curve"});
        } else {
            OnlyKeys(entry, at, {"at", "value", "int", "float", "string"});
        }
        AnimKey<T> key;
        key.time = Number(Require(entry, "at", at), Member(at, "at"));
        if (key.time < 0) Fail(Member(at, "at"), "should not be negative");
        // Equal times are allowed, only a step back is refused: 0, 0.5, 0.5 passes and 0, 0.5, 0.4
        // fails. Two keys at one time make a jump, or two events at the same moment.
        if (i > 0 && key.time < previous) Fail(Member(at, "at"), "keys must not go back in time");
        previous = key.time;
        // Searches the object directly, so an explicit null counts as present and reaches
        // `readValue`. The slot channel "show" uses null to hide a slot.
        const auto value = entry.find("value");
        if (value == entry.end()) Fail(Member(at, "value"), "is missing");
        key.value = readValue(*value, Member(at, "value"));
        if (curves) {
            if (const json* c = Find(entry, "curve")) key.curve = ReadCurve(*c, Member(at, "curve"));
        }
        keys.push_back(std::move(key));
    }
    // The times never decrease, so `previous` is now the largest time in this channel.
    lastTime = std::max(lastTime, previous);
    return keys;
}

// Returns the entry for one bone or slot, adding it on first use, so that separate rotation and
// scale channels of a bone end up in the same BoneChannels. `field` selects the member that holds
// the index, which lets one function serve both channel types. The reference points into the
// vector and is good only until the next entry is added.
template <class Channels>
Channels& ChannelsFor(std::vector<Channels>& list, int index, int Channels::*field) {
    for (Channels& c : list) {
        if (c.*field == index) return c;
    }
    Channels& added = list.emplace_back();
    added.*field = index;
    return added;
}

// Refuses a second channel for the same property of the same target, which would otherwise
// overwrite the keys of the first. Must be called before the keys are stored.
template <class T>
void Claim(const std::vector<T>& keys, const std::string& path) {
    if (!keys.empty()) Fail(path, "another channel already keys this");
}

// Reads one channel: an optional target, bone or slot, plus one property whose name selects the
// type of its keys. The target is resolved to an index first, then the property is claimed and its
// keys are read into the matching vector of `out`. `skeleton` must already hold its bones, slots
// and event names.
void ReadChannel(const json& channel, const std::string& at, const SkeletonData& skeleton, AnimationData& out,
                 float& lastTime) {
    RequireObject(channel, at);
    const json* bone = Find(channel, "bone");
    const json* slot = Find(channel, "slot");
    if (bone && slot) Fail(at, "a channel keys either a bone or a slot");
    std::vector<std::string> properties;
    // Whatever is not a target counts as a property, so a misspelt key is caught as well: either
    // the count is wrong or no branch below knows the name.
    for (auto it = channel.begin(); it != channel.end(); ++it) {
        if (it.key() != "bone" && it.key() != "slot") properties.push_back(it.key());
    }
    if (properties.size() != 1) Fail(at, "a channel holds exactly one property (rotation, position, ...)");
    const std::string property = properties.front();
    const std::string keysPath = Member(at, property);
    // Subscripting a const JSON object requires the key to exist; it does, as the name was taken
    // from this same object.
    const json& keys = channel[property];
    auto number = [](const json& v, const std::string& p) { return Number(v, p); };
    auto pair = [](const json& v, const std::string& p) { return Pair(v, p); };

    if (bone) {
        const std::string name = Name(*bone, Member(at, "bone"));
        const int index = skeleton.FindBone(name);
        if (index < 0) Fail(Member(at, "bone"), "no bone named '" + name + "'");
        BoneChannels& c = ChannelsFor(out.bones, index, &BoneChannels::bone);
        if (property == "rotation") {
            Claim(c.rotation, keysPath);
            c.rotation = ReadKeys<float>(keys, keysPath, true, number, lastTime);
        } else if (property == "position") {
            Claim(c.position, keysPath);
            c.position = ReadKeys<Vec2>(keys, keysPath, true, pair, lastTime);
        } else if (property == "scale") {
            Claim(c.scale, keysPath);
            c.scale = ReadKeys<Vec2>(keys, keysPath, true, pair, lastTime);
        } else {
            Fail(keysPath, "a bone channel keys rotation, position or scale");
        }
        return;
    }
    if (slot) {
        const std::string name = Name(*slot, Member(at, "slot"));
        const int index = skeleton.FindSlot(name);
        if (index < 0) Fail(Member(at, "slot"), "no slot named '" + name + "'");
        SlotChannels& c = ChannelsFor(out.slots, index, &SlotChannels::slot);
        if (property == "show") {
            Claim(c.attachment, keysPath);
            // Null and "" both give the empty name, which shows nothing.
            auto attachment = [](const json& v, const std::string& p) {
                return v.is_null() ? std::string() : Text(v, p);
            };
            c.attachment = ReadKeys<std::string>(keys, keysPath, true, attachment, lastTime);
        } else if (property == "color") {
            Claim(c.color, keysPath);
            auto color = [](const json& v, const std::string& p) { return ColorValue(v, p); };
            c.color = ReadKeys<Color>(keys, keysPath, true, color, lastTime);
        } else {
            Fail(keysPath, "a slot channel keys show or color");
        }
        return;
    }
    if (property == "drawOrder") {
        Claim(out.drawOrder, keysPath);
        // Turns a list of slot names into slot indices, back to front. No duplicates plus a
        // matching count prove a full permutation: with slots tail, body, head, the list [head,
        // tail, body] gives {2, 0, 1}, [head, tail] fails on the count and [head, head, tail] on
        // the repeat. Code that walks the order can therefore index the slots without leaving one
        // out.
        auto order = [&skeleton](const json& v, const std::string& p) {
            RequireArray(v, p);
            std::vector<int> slots;
            std::set<int> seen;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::string name = Name(v[i], Item(p, i));
                const int index = skeleton.FindSlot(name);
                if (index < 0) Fail(Item(p, i), "no slot named '" + name + "'");
                if (!seen.insert(index).second) Fail(Item(p, i), "'" + name + "' is listed twice");
                slots.push_back(index);
            }
            if (slots.size() != skeleton.slots.size()) Fail(p, "should list every slot once");
            return slots;
        };
        out.drawOrder = ReadKeys<std::vector<int>>(keys, keysPath, true, order, lastTime);
        return;
    }
    if (property == "events") {
        Claim(out.events, keysPath);
        // A name missing from the skeleton's event list is refused, so a typing error shows up at
        // load time instead of as an event nobody receives.
        auto eventName = [&skeleton](const json& v, const std::string& p) {
            std::string name = Name(v, p);
            const auto& names = skeleton.eventNames;
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                Fail(p, "no event named '" + name + "' in the skeleton's events");
            }
            return name;
        };
        // First pass: times and names go through the common key checks. The loop below then goes
        // back to the same JSON entries for the payload; index i matches in both, because ReadKeys
        // yields one key per entry.
        const auto keyList = ReadKeys<std::string>(keys, keysPath, false, eventName, lastTime);
        for (std::size_t i = 0; i < keyList.size(); ++i) {
            const json& entry = keys[i];
            const std::string at2 = Item(keysPath, i);
            EventKey event;
            event.time = keyList[i].time;
            event.name = keyList[i].value;
            if (const json* v = Find(entry, "int")) event.intValue = Integer(*v, Member(at2, "int"));
            if (const json* v = Find(entry, "float")) event.floatValue = Number(*v, Member(at2, "float"));
            if (const json* v = Find(entry, "string")) event.stringValue = Text(*v, Member(at2, "string"));
            // Appended in key order, which ReadKeys has checked, so the events are sorted by time
            // without a sort.
            out.events.push_back(std::move(event));
        }
        return;
    }
    Fail(keysPath, "a channel without a bone or a slot keys drawOrder or events");
}

// Runs last, since its channels refer to everything read before. `out` is passed on as the
// read-only skeleton while the new animation is built in a local, and it joins the list only when
// all its channels are read.
void ReadAnimations(const json& animations, const std::string& path, SkeletonData& out) {
    RequireObject(animations, path);
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        const std::string at = Member(path, it.key());
        if (it.key().empty()) Fail(at, "an animation needs a name");
        RequireObject(*it, at);
        OnlyKeys(*it, at, {"length", "channels"});
        AnimationData animation;
        animation.name = it.key();
        // Starts at 0 for each animation, so one without channels and without a length lasts 0
        // seconds.
        float lastTime = 0;
        if (const json* channels = Find(*it, "channels")) {
            const std::string channelsPath = Member(at, "channels");
            RequireArray(*channels, channelsPath);
            for (std::size_t i = 0; i < channels->size(); ++i) {
                ReadChannel((*channels)[i], Item(channelsPath, i), out, animation, lastTime);
            }
        }
        animation.duration = lastTime;
        if (const json* length = Find(*it, "length")) {
            const float seconds = Number(*length, Member(at, "length"));
            // An explicit length may add time after the last key but not cut keys off. With the
            // last key at 1.5, no length gives 1.5, a length of 2 gives 2, and a length of 1 is
            // refused.
            if (seconds < lastTime) Fail(Member(at, "length"), "should be at least the last key's time");
            animation.duration = seconds;
        }
        out.animations.push_back(std::move(animation));
    }
}

// Lets a catch block report and return in one statement.
std::shared_ptr<const SkeletonData> Refuse(std::string_view sourceName, const std::string& why, std::string* error) {
    ReportRefusal(sourceName, why, error);
    return nullptr;
}

}  // namespace

std::shared_ptr<const SkeletonData> LoadSkeletonData(const json& root, std::string_view sourceName,
                                                     std::string* error) {
    // Stays writable while the readers fill it and becomes pointer-to-const on return, so callers
    // share it read-only.
    auto data = std::make_shared<SkeletonData>();
    data->name = sourceName;
    try {
        RequireObject(root, "the file");
        OnlyKeys(root, "", {"mivoSkeleton", "bones", "slots", "skins", "events", "animations"});
        // Checked before the sections, so a file of another version is refused for its version and
        // not for some field that differs. The top-level keys are checked even earlier, though.
        const int version = Integer(Require(root, "mivoSkeleton", ""), "mivoSkeleton");
        if (version != kFormatVersion) {
            Fail("mivoSkeleton", "version " + std::to_string(version) + " is not known (this game reads 1)");
        }
        // Bones are required, the other sections are optional. The order of these calls matters:
        // each reader resolves names against what the earlier ones stored, so moving slots above
        // bones would make every slot fail with an unknown bone.
        ReadBones(Require(root, "bones", ""), "bones", *data);
        if (const json* v = Find(root, "slots")) ReadSlots(*v, "slots", *data);
        if (const json* v = Find(root, "skins")) ReadSkins(*v, "skins", *data);
        if (const json* v = Find(root, "events")) ReadEventNames(*v, "events", *data);
        if (const json* v = Find(root, "animations")) ReadAnimations(*v, "animations", *data);
    } catch (const JsonFault& fault) {
        // Joins path and problem into one line such as "bones[2].parent: no bone named 'hip'
        // before this one". Returning here releases the partly filled data.
        return Refuse(sourceName, fault.field + ": " + fault.problem, error);
    } catch (const std::exception& e) {
        // nlohmann's own type errors: a guard, the readers above check types first.
        return Refuse(sourceName, std::string("unreadable: ") + e.what(), error);
    }
    return data;
}

std::shared_ptr<const SkeletonData> LoadSkeletonFile(const Resources& resources, std::string_view name,
                                                     std::string* error) {
    // LoadFile is handed LoadSkeletonData as the function for the parsed content, so both entry
    // points apply the same checks.
    return LoadFile<SkeletonData>(resources, name, error, LoadSkeletonData);
}

}  // namespace mivo
