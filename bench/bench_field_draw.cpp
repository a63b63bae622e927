// Drawing the play field with the software renderer: the densest built-in song
// played by the built-in player in the headless host at 540 x 960, every frame of
// the song drawn and timed (draw list, rasterising, all drawing finished). Prints
// the median, 95th percentile and worst frame; the target for the median is 4 ms.
// The frame's game update (everything but drawing) is timed beside it.
//
//   bench_field_draw [--song ID] [--size WxH] [--long-chart] [--seconds N]
//
// --long-chart plays the generated 10-minute chart (long_chart_song.h) instead of
// a built-in song; --seconds N times only the first N seconds of play.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "built_in_songs.h"
#include "long_chart_song.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * double(values.size() - 1));
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    std::string song;
    std::string assetDir = MIVO_BUILD_ASSET_DIR;
    int width = 540, height = 960;
    bool longChart = false;
    double playSeconds = 0;  // 0: the whole song
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--song" && i + 1 < argc) {
            song = argv[++i];
        } else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
        } else if (arg == "--long-chart") {
            longChart = true;
        } else if (arg == "--seconds" && i + 1 < argc && (playSeconds = std::atof(argv[++i])) > 0) {
        } else {
            std::fprintf(stderr, "usage: bench_field_draw [--song ID] [--size WxH] [--long-chart] [--seconds N]\n");
            return 2;
        }
    }
    const auto dataDir = std::filesystem::temp_directory_path() / ("mivo-bench-draw-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    if (longChart) {
        const auto generated = mivo::bench::WriteLongChartSong(dataDir / "song", MIVO_BUILD_ASSET_DIR);
        song = generated.id;
        assetDir = generated.assetDir;
        std::printf("generated chart: %d notes (%d long) in %.1f s\n", generated.notes, generated.longNotes,
                    generated.seconds);
    }
    if (song.empty()) {
        const auto densest = mivo::bench::DensestSong(MIVO_BUILD_ASSET_DIR);
        song = densest.id;
        std::printf("densest built-in song: %s, %d notes in %.1f s (%.2f notes/s)\n", song.c_str(), densest.notes,
                    densest.lastEndMs / 1000, densest.NotesPerSecond());
    }

    int status = 0;
    {
        mivo::HostOptions hostOptions{assetDir, (dataDir / "data").string()};
        hostOptions.width = width;
        hostOptions.height = height;
        mivo::HeadlessHost host(hostOptions);
        mivo::CommandLine options;
        options.logLevel = "none";
        mivo::Engine& engine = host.GetEngine();
        mivo::StartAppServices(engine, options);
        mivo::RegisterMainScene(engine, mivo::MainSceneOptions{song, true});
        mivo::StartWithSplash(engine, mivo::SplashOptions{std::string(mivo::StatesManager::gameplayScene), 0});

        std::vector<double> drawMs, updateMs;
        const auto state = [] { return mivo::StatesManager::Instance()->GAMESTATE(); };
        double playStart = -1;
        while (host.VirtualTime() < 900) {
            const auto start = Clock::now();
            host.StepFrame();
            const auto updated = Clock::now();
            if (state() == mivo::GameState::Complete) break;
            if (state() != mivo::GameState::Playing) continue;
            if (playStart < 0) playStart = host.VirtualTime();
            if (playSeconds > 0 && host.VirtualTime() - playStart > playSeconds) break;
            host.DrawFrame();
            const auto drawn = Clock::now();
            updateMs.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
            drawMs.push_back(std::chrono::duration<double, std::milli>(drawn - updated).count());
        }
        if (playSeconds == 0 && state() != mivo::GameState::Complete) {
            std::fprintf(stderr, "the song did not end\n");
            status = 1;
        }
        std::printf("drawing %s at %dx%d, %zu frames of play: median %.3f ms, p95 %.3f ms, worst %.3f ms"
                    " (target: median < 3 ms)\n",
                    song.c_str(), width, height, drawMs.size(), Percentile(drawMs, 0.5), Percentile(drawMs, 0.95),
                    Percentile(drawMs, 1.0));
        std::printf("game update of the same frames: median %.3f ms, p95 %.3f ms, worst %.3f ms\n",
                    Percentile(updateMs, 0.5), Percentile(updateMs, 0.95), Percentile(updateMs, 1.0));
    }
    std::filesystem::remove_all(dataDir);
    return status;
}
