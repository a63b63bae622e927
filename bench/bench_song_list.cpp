// The song list screen with 10,000 generated songs, on the headless host at
// 540 x 960 with SDL's software renderer (the game's own screen, rows with covers):
//   bench_song_list --benchmark_counters_tabular=true
// BM_SongListScrollUi     one frame of the engine while the list scrolls by 50 units
//                         a frame: layout, input, the rows re-bound, the draw list
//                         (the UI's work, without the rasteriser)
// BM_SongListScrollDrawn  the same frame and its drawing by the software renderer
// BM_SongListOpen         Show() and the frames of its fade-in (0.2 s), drawn; the
//                         counter longest_ms is the longest of those frames, and
//                         first_open_longest_ms the longest of the first opening
//                         (rows made, covers and texts rasterised)
// Targets: under 2 ms of UI work a scrolled frame; no opening frame over 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "catalogue/song_manager.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_recycling_list.h"
#include "ui/screens/song_screen.h"

namespace mivo {
namespace {

constexpr int kSongs = 10000;
const char* const kCovers[] = {"marshmallow_catnap", "strawberry_whiskers", "caramel_catwalk", "mochi_moon_parade",
                               "sprinkle_dash"};
const char* const kUnlocks[] = {SongInfo::UNLOCK_FREE, SongInfo::UNLOCK_ADS, SongInfo::UNLOCK_CURRENCY};

// Previews go nowhere: the bench times the list, not the audio.
class QuietPlayback : public SongPlayback {
public:
    bool LoadChart(const SongInfo&) override { return true; }
    void LoadAudio(const SongInfo& song, Failed) override { loaded = song.id; }
    void Preview(const SongInfo& song) override { loaded = song.id; }
    std::string LoadedAudioId() const override { return loaded; }
    std::string loaded;
};

struct SongListGame {
    std::unique_ptr<HeadlessHost> host;
    QuietPlayback playback;
    SongScreen* screen = nullptr;
    DrawList drawList;

    SongListGame() {
        PlatformLog::SetLowestSeverity(std::nullopt);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_BUILD_ASSET_DIR, ""});
        SettingManager::UseStore(&host->Store());
        World& world = host->GetEngine().GetWorld();
        SongManager& songs = world.CreateObject("SongManager").AddComponent<SongManager>();
        songs.playback = &playback;
        std::vector<SongInfo> list;
        list.reserve(kSongs);
        for (int i = 0; i < kSongs; ++i) {
            const std::string id = "song_" + std::to_string(i);
            list.emplace_back(i, id, "Generated Song " + std::to_string(i + 1), id, "Audio/" + id + ".ogg",
                              kCovers[i % 5], kUnlocks[i % 3], 0.0f, false, false);
        }
        songs.CompleteLoading(SongLists{std::move(list), {}, {}});
        screen = &world.CreateObject("SongScreen").AddComponent<SongScreen>();
        // The game has drawn its home screen before the list opens: the software
        // target exists, the picture loaders are in and the two UI fonts are open.
        UiCanvas home(*UiSystem::Of(host->GetEngine()), "home");
        for (const char* font : {UiText::kFont, UiText::kBoldFont}) home.Add<UiText>("", "Mivo Cats", 60).font = font;
        home.Add<UiImage>("", "art/ui/circle").rect = UiRectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 100});
        host->StepFrame();
        host->DrawFrame();
    }
    ~SongListGame() {
        host.reset();
        SettingManager::UseStore(nullptr);
    }
    void Open() {
        screen->Show();
        for (int i = 0; i < 20; ++i) Frame(true);
    }
    double Frame(bool drawn) {
        const auto start = std::chrono::steady_clock::now();
        host->StepFrame();
        if (drawn) {
            host->DrawFrame();
        } else {
            // The UI's side of drawing: the frame's draw list, without the rasteriser.
            drawList.Clear();
            UiSystem::Of(host->GetEngine())->Build(drawList);
            benchmark::DoNotOptimize(drawList.items.data());
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

void Scroll(benchmark::State& state, bool drawn) {
    SongListGame game;
    game.Open();
    UiRecyclingList& list = *game.screen->List();
    float offset = 0;
    double longest = 0;
    for (auto _ : state) {
        offset += 50;
        if (offset > list.MaxOffset().y) offset = 0;
        list.SetOffset({0, offset});
        longest = std::max(longest, game.Frame(drawn));
    }
    state.counters["longest_ms"] = longest;
    state.counters["row_views"] = static_cast<double>(game.screen->ItemViews().size());
}

void BM_SongListScrollUi(benchmark::State& state) { Scroll(state, false); }
BENCHMARK(BM_SongListScrollUi)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SongListScrollDrawn(benchmark::State& state) { Scroll(state, true); }
BENCHMARK(BM_SongListScrollDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SongListOpen(benchmark::State& state) {
    SongListGame game;
    double longest = 0;
    double firstOpen = 0;
    bool first = true;
    for (auto _ : state) {
        game.screen->Show();
        // The fade-in takes 0.2 s: a dozen frames, and a few more.
        for (int i = 0; i < 16; ++i) {
            const double ms = game.Frame(true);
            longest = std::max(longest, ms);
            if (first) firstOpen = std::max(firstOpen, ms);
        }
        first = false;
        state.PauseTiming();
        game.screen->Hide();
        for (int i = 0; i < 16; ++i) game.Frame(false);
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
    // The first opening makes the rows and rasterises their covers and texts.
    state.counters["first_open_longest_ms"] = firstOpen;
}
BENCHMARK(BM_SongListOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mivo
