// An animator file as the cats load it (LoadAnimatorFile), from any text; what
// loads drives a small skeleton of its own: every parameter set and reset, every
// state played, frames of several lengths.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_loader.h"
#include "platform/anim/skeleton_loader.h"

namespace {

mivo::fuzz::ScratchAssets* g_assets = nullptr;
// Parsed once and shared as const by all inputs; each input builds its own AnimationState on it.
std::shared_ptr<const mivo::SkeletonData> g_skeleton;

// Animations named as the seed's states name them; events the seed's handlers use.
constexpr const char* kSkeleton = R"({
  "mivoSkeleton": 1,
  "bones": [{"name": "root"}, {"name": "paw", "parent": "root"}],
  "events": ["step"],
  "animations": {
    "idle": {"channels": [{"bone": "paw", "rotation": [{"at": 0, "value": 0}, {"at": 1, "value": 10}]}]},
    "wave": {"channels": [{"events": [{"at": 0.2, "value": "step"}]}], "length": 0.5},
    "still": {"length": 0}
  }
})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    // Static because g_assets still points to it after this function returns.
    static mivo::fuzz::ScratchAssets assets("art/fuzz/animator.json");
    g_assets = &assets;
    g_skeleton = mivo::LoadSkeletonData(nlohmann::json::parse(kSkeleton), "fuzz/skeleton");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_assets->Write(data, size);
    const auto animatorData = mivo::LoadAnimatorFile(g_assets->GetResources(), "art/fuzz/animator");
    if (!animatorData) return 0;
    mivo::AnimationState state(g_skeleton);
    mivo::Animator animator(animatorData, state);
    int calls = 0;
    // Declared after `calls` and the animator, so it is destroyed before both.
    mivo::Subscription onStep = animator.OnCall("step", [&] { ++calls; });
    // The animator updates first, so what it decides is in the state before time moves on by dt.
    auto frame = [&](float dt) {
        animator.Update();
        state.Update(dt);
    };
    for (const mivo::ParameterData& p : animatorData->parameters) {
        switch (p.kind) {
            case mivo::ParameterKind::Trigger: animator.SetTrigger(p.name); break;
            // The opposite of the default: a default of 0 sets true, anything else false. The int
            // case likewise moves off its default by one, 2 becoming 3.
            case mivo::ParameterKind::Bool: animator.SetBool(p.name, p.defaultValue == 0); break;
            case mivo::ParameterKind::Int: animator.SetInt(p.name, p.defaultValue + 1); break;
        }
        // One frame per parameter, so the animator meets each change before the next is made.
        frame(0.1f);
    }
    for (std::size_t layer = 0; layer < animatorData->layers.size(); ++layer) {
        for (const mivo::StateData& s : animatorData->layers[layer].states) {
            animator.Play(s.name, static_cast<int>(layer), 0.1f);
            // 0.3 s is longer than the 0.2 s at which "wave" carries its "step" event.
            frame(0.3f);
        }
    }
    animator.SetSpeed(3);
    // From a frame of no time to one of 5 s, five times the last key of "idle".
    for (const float dt : {0.0f, 0.016f, 1.0f, 5.0f}) frame(dt);
    animator.Reset();
    frame(0.016f);
    // The volatile write keeps the count in use, so the handler's work has a visible result.
    volatile int seen = calls;
    (void)seen;
    return 0;
}
