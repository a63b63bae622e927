/*
 * Turns the rig's JSON into one shared CatRig, or into null so the caller can fall back.
 * LoadCatRig reads the skeleton and the animators that both cats share, then ReadSide fills each
 * half from the "left" and "right" objects. After the file itself has parsed, a failed piece does
 * not end the load: the rest is still read and its problems logged, and one check at the end
 * decides. A rig that is returned therefore has no null skeleton or animator pointer.
 */
#include "cats/anim/cat_rig.h"

#include <nlohmann/json.hpp>

#include "core/game_system.h"
#include "platform/anim/animator_loader.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/resources/json_fields.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

bool ReadSide(const nlohmann::json& file, const char* sideName, const Resources& resources, CatRigSide& side) {
    const std::string context = std::string(CatRig::kResource) + " " + sideName;
    const auto found = file.find(sideName);
    if (found == file.end() || !found->is_object()) {
        GameSystem::Log(context + ": missing or not an object", LogLevel::Error);
        return false;
    }
    const nlohmann::json& obj = *found;
    CatAnimationNames& n = side.names;
    const std::pair<const char*, std::string*> fields[] = {
        {"animIdleStart", &n.animIdleStart},       {"animIdlePlaying", &n.animIdlePlaying},
        {"animEatShot", &n.animEatShot},           {"animEatLongBegin", &n.animEatLongBegin},
        {"animEatLongLoop", &n.animEatLongLoop},   {"animEatLongEnd", &n.animEatLongEnd},
        {"animMissedObject", &n.animMissedObject}, {"animLose", &n.animLose},
        {"animVictory", &n.animVictory},           {"animLoading", &n.animLoading},
        {"animTail", &n.animTail},                 {"loopClipname", &side.loopClipname}};
    // The result of each read is dropped, so a clip name that cannot be read does not fail the
    // side.
    for (const auto& [field, out] : fields) ReadOptionalField(obj, field, *out, context);
    if (const auto actions = obj.find("animIdleActions"); actions != obj.end() && actions->is_array()) {
        for (const nlohmann::json& action : *actions) {
            // Entries that are not strings are skipped without a log and the later ones move up:
            // ["a", 3, "b"] gives two actions, with "b" at index 1.
            if (action.is_string()) n.animIdleActions.push_back(action.get<std::string>());
        }
    }
    ReadOptionalField(obj, "startAction", side.startAction, context);
    std::string face;
    if (ReadField(obj, "faceAnimator", face, context)) side.faceAnimator = LoadAnimatorFile(resources, face);
    // Of all the fields in a side, the face animator alone decides whether the side is usable.
    return side.faceAnimator != nullptr;
}

}  // namespace

std::shared_ptr<const CatRig> LoadCatRig(const Resources& resources) {
    // Asked before loading so that an absent file, a normal case logged at Debug, stays apart from
    // one that is there but broken, which is an Error.
    if (!resources.Exists(CatRig::kResource)) {
        GameSystem::Log(std::string(CatRig::kResource) + ": none; the cats are the still art", LogLevel::Debug);
        return nullptr;
    }
    const std::optional<nlohmann::json> file = resources.LoadJson(CatRig::kResource);
    if (!file || !file->is_object()) {
        GameSystem::Log(std::string(CatRig::kResource) + ": not a JSON object; the cats are the still art",
                        LogLevel::Error);
        return nullptr;
    }
    auto rig = std::make_shared<CatRig>();
    const std::string context = CatRig::kResource;
    auto animator = [&](const char* field) -> std::shared_ptr<const AnimatorData> {
        std::string name;
        if (!ReadField(*file, field, name, context)) return nullptr;
        return LoadAnimatorFile(resources, name);
    };
    std::string skeleton;
    if (ReadField(*file, "skeleton", skeleton, context)) rig->skeleton = LoadSkeletonFile(resources, skeleton);
    rig->bodyAnimator = animator("bodyAnimator");
    rig->tailAnimator = animator("tailAnimator");
    rig->blinkAnimator = animator("blinkAnimator");
    rig->shadowAnimator = animator("shadowAnimator");
    // The single & evaluates both calls. With && a bad left side would skip the right one, and its
    // problems would show up only after the left was repaired.
    const bool sides = ReadSide(*file, "left", resources, rig->left) & ReadSide(*file, "right", resources, rig->right);
    if (!rig->skeleton || !rig->bodyAnimator || !rig->tailAnimator || !rig->blinkAnimator || !rig->shadowAnimator ||
        !sides) {
        GameSystem::Log(context + ": incomplete (see the lines above); the cats are the still art", LogLevel::Error);
        return nullptr;
    }
    return rig;
}

}  // namespace mivo
