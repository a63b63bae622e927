#pragma once
// The clips of the still cats: poses of today's part pictures (which eyes and
// mouth show, how far the cat lifts, squashes and tilts) over time, for the
// animation names the cat's behaviour plays, and the cats' skins as tints. Read
// from "art/cats/still_clips.json":
//   "clips": { "<name>": { "duration": 0.45, "bite": 0.15,
//                          "keys": [ {"t": 0, "eyes": "eyes_open", "mouth": "mouth_open",
//                                     "lift": 0, "squash": 0, "tilt": 0}, ... ] } }
//   "skins": [ {"id": "<id>", "tint": "#rrggbb"}, ... ]   the first is the default
//   "animations": { "animIdleStart": "idle", "animIdleActions": ["groom"], ... }
// A key's eyes and mouth hold until a later key names others; lift (world units
// up), squash (fraction wider and lower) and tilt (degrees) blend linearly.
// Checked as it loads: one Warning per bad field naming the file and the clip,
// then the field's default (a clip without a valid duration is left out).
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/math.h"

namespace mivo {

class Resources;

struct StillPoseKey {
    float t = 0;
    std::string eyes;   // empty: as before
    std::string mouth;  // empty: as before
    float lift = 0;
    float squash = 0;
    float tilt = 0;
};

struct StillClip {
    float duration = 1;
    float bite = 0;
    std::vector<StillPoseKey> keys;  // by time
};

// What one moment of a clip shows.
struct StillPose {
    std::string eyes = "eyes_open";
    std::string mouth = "mouth_closed";
    float lift = 0;
    float squash = 0;
    float tilt = 0;
};

// The animation names of the cat's behaviour (CharacterAnimation's fields).
struct CatAnimationNames {
    std::string animIdleStart, animIdlePlaying, animEatShot, animEatLongBegin, animEatLongLoop, animEatLongEnd,
        animMissedObject, animLose, animVictory, animLoading, animTail;
    std::vector<std::string> animIdleActions;
};

struct StillCatClips {
    static constexpr const char* kResource = "art/cats/still_clips";

    std::map<std::string, StillClip> clips;
    std::vector<std::pair<std::string, Color>> skins;  // in the file's order
    CatAnimationNames names;

    const StillClip* Find(const std::string& name) const;
    const Color* SkinTint(const std::string& id) const;
};

// The pose of `clip` at `time` seconds (looping clips wrap before they get here).
StillPose PoseAt(const StillClip& clip, float time);

StillCatClips ReadStillCatClips(const nlohmann::json& file, const std::string& fileName);
// Reads kResource; a missing or unparsable file gives one Error and no clips
// (the cats then stand still).
StillCatClips LoadStillCatClips(const Resources& resources);

}  // namespace mivo
