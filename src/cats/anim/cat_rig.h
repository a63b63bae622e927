#pragma once
// The animated cats' content, "art/cats/cat_rig.json": the skeleton, the state
// machines of the body, tail, blinking eyes, face (per side) and shadow, and per
// side the clip names of the body animation and the face's long-note loop clip.
// Loaded once per scene; the skeleton and animator files are checked by their
// loaders, this file here (one Warning per bad field, naming it). Any missing
// piece gives no rig: the cats then stay the still art, with one Error.
#include <memory>
#include <optional>
#include <string>

#include "cats/anim/still_cat_clips.h"

namespace mivo {

class Resources;
struct AnimatorData;
struct SkeletonData;

struct CatRigSide {
    CatAnimationNames names;
    int startAction = 0;
    std::string loopClipname;
    std::shared_ptr<const AnimatorData> faceAnimator;
};

struct CatRig {
    static constexpr const char* kResource = "art/cats/cat_rig";

    std::shared_ptr<const SkeletonData> skeleton;
    std::shared_ptr<const AnimatorData> bodyAnimator;
    std::shared_ptr<const AnimatorData> tailAnimator;
    std::shared_ptr<const AnimatorData> blinkAnimator;
    std::shared_ptr<const AnimatorData> shadowAnimator;
    CatRigSide left;
    CatRigSide right;

    const CatRigSide& Side(bool isLeft) const { return isLeft ? left : right; }
};

// Null when the rig file is absent (the still art is then the cats' look, said
// once at Info) or broken (one Error naming the file and the field).
std::shared_ptr<const CatRig> LoadCatRig(const Resources& resources);

}  // namespace mivo
