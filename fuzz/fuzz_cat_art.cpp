// The cats' art list ("art/cats/cats.json") as building a cat reads it (LoadCatArt)
// and uses it, from any text: both cats are built into a world and taken down again.

#include <cstddef>
#include <cstdint>

#include "cats/cat_builder.h"
#include "fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"

namespace {
mivo::fuzz::ScratchAssets* g_assets = nullptr;
mivo::Engine* g_engine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    static mivo::fuzz::ScratchAssets assets("art/cats/cats.json");
    static mivo::Engine engine(mivo::EngineServices{nullptr, &assets.GetResources(), nullptr});
    g_assets = &assets;
    g_engine = &engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_assets->Write(data, size);
    mivo::World& world = g_engine->GetWorld();
    for (const bool isLeft : {true, false}) {
        mivo::CatBuildOptions options;
        options.isLeft = isLeft;
        world.Destroy(*mivo::BuildCat(world, options).root);
    }
    world.CommitDestroyed();
    return 0;
}
