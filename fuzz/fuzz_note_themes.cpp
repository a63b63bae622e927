// The note themes file as the gameplay scene loads it ("art/notes/themes"), from
// any text.

#include <cstddef>
#include <cstdint>

#include "chart/note_theme_library.h"
#include "fuzz_support.h"

namespace {
mivo::fuzz::ScratchAssets* g_assets = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    static mivo::fuzz::ScratchAssets assets("art/notes/themes.json");
    g_assets = &assets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_assets->Write(data, size);
    const auto themes = mivo::LoadNoteThemes(g_assets->GetResources());
    volatile std::size_t count = themes.size();
    (void)count;
    return 0;
}
