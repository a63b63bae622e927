// What the song catalogue costs: reading the three packaged song lists, and the
// choices it makes over a large catalogue (merging the lists, counting unlocks,
// the current song, the next-song proposal with a best-score read per song).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue/song_choice.h"
#include "catalogue/song_list_file.h"
#include "catalogue/song_unlocks.h"
#include "cats/scores_manager.h"
#include "core/setting_manager.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/store/key_value_store.h"

namespace mivo {
namespace {

void BM_ReadPackagedSongLists(benchmark::State& state) {
    const Resources resources(MIVO_BUILD_ASSET_DIR);
    std::size_t songs = 0;
    for (auto _ : state) {
        songs = 0;
        for (std::string_view name : kSongListNames) songs += ReadSongList(resources, name).size();
        benchmark::DoNotOptimize(songs);
    }
    state.counters["songs"] = static_cast<double>(songs);
}
BENCHMARK(BM_ReadPackagedSongLists)->Unit(benchmark::kMicrosecond);

// Three lists of `n` songs each, overlapping by half, every tenth song played and
// every twentieth unlocked, in an in-memory store.
struct BigCatalogue {
    explicit BigCatalogue(int n) : store(KeyValueStore::OpenInMemory()) {
        SettingManager::UseStore(store.get());
        for (int list = 0; list < 3; ++list) {
            for (int i = 0; i < n; ++i) {
                const int number = list * n / 2 + i;
                const std::string id = "song_" + std::to_string(number);
                lists[list].emplace_back(number, id, id, id, "Audio/" + id + ".ogg", id,
                                         number % 3 ? SongInfo::UNLOCK_ADS : SongInfo::UNLOCK_FREE, 0.0f, false, false);
            }
        }
        for (int number = 0; number < 2 * n; ++number) {
            const std::string id = "song_" + std::to_string(number);
            if (number % 10 == 0) ScoresManager::RecordHighScore(id, number);
            if (number % 20 == 0) store->SetInt(std::string(kSongUnlockedKey) + id, 1);
        }
    }
    ~BigCatalogue() { SettingManager::UseStore(nullptr); }
    std::unique_ptr<KeyValueStore> store;
    SongLists lists;
    ScopedLogCapture quiet;
};

void BM_LoadingChoices(benchmark::State& state) {
    BigCatalogue catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SongLists lists = catalogue.lists;
        for (auto& list : lists) SortSongs(list);
        const std::vector<SongInfo> all = MergeSongLists(lists);
        benchmark::DoNotOptimize(CountUnlockedSongs(all));
        benchmark::DoNotOptimize(ChooseCurrentSong(all, "song_7", true));
    }
}
BENCHMARK(BM_LoadingChoices)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NextSong(benchmark::State& state) {
    BigCatalogue catalogue(static_cast<int>(state.range(0)));
    const std::vector<SongInfo> all = MergeSongLists(catalogue.lists);
    // Every song up to the current one played and playable: the walk reads the whole list.
    for (const SongInfo& song : all) {
        ScoresManager::RecordHighScore(song.id, 1);
        catalogue.store->SetInt(std::string(kSongUnlockedKey) + song.id, 1);
    }
    const std::string current = all.back().id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChooseNextSong(
            all, current, [](const SongInfo& s) { return ScoresManager::GetHighScore(s.id) >= 0; },
            [](const SongInfo& s) { return s.IsAvailableToPlay(); }));
    }
}
BENCHMARK(BM_NextSong)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mivo
