/*
 * Reads the still cats' clips, skins and animation names from JSON and works out the pose a clip
 * shows at a given time. LoadStillCatClips fetches the file and ReadStillCatClips goes through its
 * three sections independently, so a bad section leaves the others usable. ReadClip sorts the keys
 * by time, and PoseAt relies on that order. A total failure returns an empty StillCatClips, in
 * which lookups give null.
 */
#include "cats/anim/still_cat_clips.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_system.h"
#include "platform/resources/json_fields.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// Accepts exactly "#" and six hex digits in either case, and leaves `out` alone on failure. Each
// digit shifts the value by four bits: "#ff8000" goes through 15, 255, 4088 and ends as 0xff8000.
// Six digits need 24 bits, so the value cannot overflow.
bool ParseHexColour(const std::string& text, Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        value = value * 16 + digit;
    }
    out = Color::FromHex(value);
    return true;
}

void Warn(const std::string& text) { GameSystem::Log(text, LogLevel::Warning); }

// `valid` reports on the duration alone: the caller drops the clip when it is false. Problems with
// the bite or the keys cost only that bite or key.
StillClip ReadClip(const nlohmann::json& obj, const std::string& context, bool& valid) {
    StillClip clip;
    valid = ReadField(obj, "duration", clip.duration, context);
    // Written as a negation so that NaN fails as well as 0 and negative values.
    if (valid && !(clip.duration > 0)) {
        Warn(context + ": field 'duration' should be above 0");
        valid = false;
    }
    if (ReadOptionalField(obj, "bite", clip.bite, context) && (clip.bite < 0 || clip.bite > clip.duration)) {
        Warn(context + ": field 'bite' should lie within the clip; the clip has no bite");
        // A bite of 0 means none, which is how StillCatSkeleton::Step reads it.
        clip.bite = 0;
    }
    const auto keys = obj.find("keys");
    // A clip without keys is allowed; PoseAt then gives the default pose for its whole length.
    if (keys == obj.end()) return clip;
    if (!keys->is_array()) {
        Warn(context + ": field 'keys' should be a list");
        return clip;
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& entry = (*keys)[i];
        const std::string keyContext = context + " key " + std::to_string(i);
        if (!entry.is_object()) {
            Warn(keyContext + ": should be an object");
            continue;
        }
        StillPoseKey key;
        // A key without a time has no place in the order, so it is dropped; the other fields are
        // optional.
        if (!ReadField(entry, "t", key.t, keyContext)) continue;
        key.t = std::clamp(key.t, 0.0f, clip.duration);
        ReadOptionalField(entry, "eyes", key.eyes, keyContext);
        ReadOptionalField(entry, "mouth", key.mouth, keyContext);
        ReadOptionalField(entry, "lift", key.lift, keyContext);
        ReadOptionalField(entry, "squash", key.squash, keyContext);
        ReadOptionalField(entry, "tilt", key.tilt, keyContext);
        clip.keys.push_back(key);
    }
    // Stable, so keys with equal times keep the file's order and can make a jump: with lift 0 and
    // then lift 0.1 both at 0.2 s, the pose blends towards 0 and switches to 0.1 at 0.2 s.
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const StillPoseKey& a, const StillPoseKey& b) { return a.t < b.t; });
    return clip;
}

// Fills the names through a table of field and target, so a new single name needs a row here as
// well as a member. The idle actions are a list and are appended one by one; a bad entry loses
// only itself.
void ReadNames(const nlohmann::json& obj, const std::string& context, CatAnimationNames& names) {
    const std::pair<const char*, std::string*> fields[] = {
        {"animIdleStart", &names.animIdleStart},       {"animIdlePlaying", &names.animIdlePlaying},
        {"animEatShot", &names.animEatShot},           {"animEatLongBegin", &names.animEatLongBegin},
        {"animEatLongLoop", &names.animEatLongLoop},   {"animEatLongEnd", &names.animEatLongEnd},
        {"animMissedObject", &names.animMissedObject}, {"animLose", &names.animLose},
        {"animVictory", &names.animVictory},           {"animLoading", &names.animLoading},
        {"animTail", &names.animTail}};
    for (const auto& [field, out] : fields) ReadOptionalField(obj, field, *out, context);
    const auto actions = obj.find("animIdleActions");
    if (actions == obj.end()) return;
    if (!actions->is_array()) {
        Warn(context + ": field 'animIdleActions' should be a list of names");
        return;
    }
    for (const nlohmann::json& action : *actions) {
        if (action.is_string()) {
            names.animIdleActions.push_back(action.get<std::string>());
        } else {
            Warn(context + ": an entry of 'animIdleActions' is not a name; left out");
        }
    }
}

}  // namespace

const StillClip* StillCatClips::Find(const std::string& name) const {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

const Color* StillCatClips::SkinTint(const std::string& id) const {
    // The first match wins when an id is listed twice.
    for (const auto& [skin, tint] : skins) {
        if (skin == id) return &tint;
    }
    return nullptr;
}

// Walks the keys up to `time`, gathering the latest eyes and mouth, and then blends the numbers
// between the keys on either side. With lift 0 at 0 s and 0.1 at 0.2 s, a time of 0.05 gives f =
// 0.25 and lift 0.025.
StillPose PoseAt(const StillClip& clip, float time) {
    StillPose pose;
    const StillPoseKey* before = nullptr;
    const StillPoseKey* after = nullptr;
    for (const StillPoseKey& key : clip.keys) {
        if (key.t <= time) {
            before = &key;
            // An empty name must not overwrite the pose, because it means that the earlier part
            // holds.
            if (!key.eyes.empty()) pose.eyes = key.eyes;
            if (!key.mouth.empty()) pose.mouth = key.mouth;
        } else {
            after = &key;
            // Stopping at the first later key is right only because the keys are sorted.
            break;
        }
    }
    // Before the first key its lift, squash and tilt apply already, while eyes and mouth keep the
    // StillPose defaults.
    if (!before) before = after;
    if (!before) return pose;
    // Covers a time after the last key, whose numbers hold, and a time before the first, where
    // both pointers are the same key. It also keeps the division below from having a zero divisor.
    if (!after || after->t <= before->t) {
        pose.lift = before->lift;
        pose.squash = before->squash;
        pose.tilt = before->tilt;
        return pose;
    }
    const float f = std::clamp((time - before->t) / (after->t - before->t), 0.0f, 1.0f);
    pose.lift = before->lift + (after->lift - before->lift) * f;
    pose.squash = before->squash + (after->squash - before->squash) * f;
    pose.tilt = before->tilt + (after->tilt - before->tilt) * f;
    return pose;
}

StillCatClips ReadStillCatClips(const nlohmann::json& file, const std::string& fileName) {
    StillCatClips result;
    if (!file.is_object()) {
        GameSystem::Log(fileName + ": should be an object; the cats stand still", LogLevel::Error);
        return result;
    }
    if (const auto clips = file.find("clips"); clips != file.end() && clips->is_object()) {
        for (const auto& [name, obj] : clips->items()) {
            const std::string context = fileName + " clip '" + name + "'";
            if (!obj.is_object()) {
                Warn(context + ": should be an object; left out");
                continue;
            }
            bool valid = false;
            StillClip clip = ReadClip(obj, context, valid);
            if (valid) {
                result.clips.emplace(name, std::move(clip));
            } else {
                Warn(context + ": left out");
            }
        }
    } else {
        Warn(fileName + ": field 'clips' should be an object of clips");
    }
    if (const auto skins = file.find("skins"); skins != file.end() && skins->is_array()) {
        for (std::size_t i = 0; i < skins->size(); ++i) {
            const nlohmann::json& entry = (*skins)[i];
            const std::string context = fileName + " skin " + std::to_string(i);
            std::string id;
            std::string tint;
            // The checks stop at the first failure, so a skin without an id is not asked for its
            // tint.
            if (!entry.is_object() || !ReadField(entry, "id", id, context) || !ReadField(entry, "tint", tint, context)) {
                Warn(context + ": left out");
                continue;
            }
            Color colour;
            if (!ParseHexColour(tint, colour)) {
                Warn(context + ": field 'tint' should be \"#rrggbb\"; left out");
                continue;
            }
            // A vector and not a map, because the order carries meaning: the first skin is the
            // default.
            result.skins.emplace_back(id, colour);
        }
    } else {
        Warn(fileName + ": field 'skins' should be a list of skins");
    }
    if (const auto names = file.find("animations"); names != file.end() && names->is_object()) {
        ReadNames(*names, fileName + " animations", result.names);
    } else {
        Warn(fileName + ": field 'animations' should be an object of names");
    }
    return result;
}

StillCatClips LoadStillCatClips(const Resources& resources) {
    const std::optional<nlohmann::json> file = resources.LoadJson(StillCatClips::kResource);
    if (!file) {
        GameSystem::Log(std::string(StillCatClips::kResource) + ": missing or not JSON; the cats stand still",
                        LogLevel::Error);
        return {};
    }
    return ReadStillCatClips(*file, StillCatClips::kResource);
}

}  // namespace mivo
