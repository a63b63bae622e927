// A song list as the catalogue loads it ("Json/SongData_Config"), from any text.

#include <cstddef>
#include <cstdint>

#include "catalogue/song_list_file.h"
#include "fuzz_support.h"

namespace {
mivo::fuzz::ScratchAssets* g_assets = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::SilenceLog();
    static mivo::fuzz::ScratchAssets assets("Json/SongData_Config.json");
    // The static folder outlives this call, so the pointer stays valid for every input.
    g_assets = &assets;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Replaces the previous input's text, so each run reads only its own list.
    g_assets->Write(data, size);
    const std::vector<mivo::SongInfo> songs = mivo::ReadSongList(g_assets->GetResources(), "Json/SongData_Config");
    volatile std::size_t count = songs.size();
    (void)count;
    return 0;
}
