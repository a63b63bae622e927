// A skeleton file as the cats load it (LoadSkeletonFile), from any text; what
// loads is then played: every animation on two tracks, looping and not, mixed,
// over short and long frames, under every skin.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_loader.h"

namespace {
mivo::fuzz::ScratchAssets* g_assets = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    static mivo::fuzz::ScratchAssets assets("art/fuzz/skeleton.json");
    g_assets = &assets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_assets->Write(data, size);
    const auto skeletonData = mivo::LoadSkeletonFile(g_assets->GetResources(), "art/fuzz/skeleton");
    if (!skeletonData) return 0;
    mivo::Skeleton skeleton(skeletonData);
    mivo::AnimationState state(skeletonData);
    state.SetDefaultMix(0.2f);
    int events = 0;
    mivo::Subscription counting = state.onEvent.Subscribe([&](const mivo::AnimationEventInfo&) { ++events; });
    bool loop = false;
    for (const mivo::AnimationData& animation : skeletonData->animations) {
        state.SetAnimation(0, animation.name, loop);
        state.SetAnimation(1, animation.name, !loop);
        loop = !loop;
        for (const float dt : {0.0f, 0.016f, 0.5f, 3.0f}) {
            state.Update(dt);
            state.Apply(skeleton);
        }
    }
    for (const mivo::SkinData& skin : skeletonData->skins) {
        skeleton.SetSkin(skin.name);
        skeleton.SetSlotsToSetupPose();
        state.Apply(skeleton);
    }
    volatile int seen = events;
    (void)seen;
    return 0;
}
