// Start-up of the game, headless, with the built-in songs: from nothing to the
// end of the first frame of "Main" (target: under 300 ms), and the longest single
// frame on the way (the game must show a frame at least every 50 ms).
//
// The run starts as `mivocats --headless --no-splash` does: the same splash scene
// and start-up steps in the same order (GameSystem, the catalogue's song lists,
// the platform check, ...), with a loading time of 0 instead of the 2 s the bar
// shows to a player. What is measured is the work; the 2 s are a wait.
//
// Each run is a fresh process state (a fresh data folder, so the store is created
// as on a first start); the figures are the median and the worst of the runs.
//
//   bench_startup [--runs N]   (default 10)
//   bench_startup --window     the same in the window (under xvfb-run with
//                              SDL_AUDIODRIVER=dummy), with the 2 s splash as a
//                              player sees it: the longest gap between two frames
//                              shown from the first one to Main's first
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/sdl/sdl_host.h"
#include "platform/log/platform_log.h"
#include "support/game_statics.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Run {
    double hostMs = 0;       // the headless host: store, software renderer, audio device
    double toMainMs = 0;     // from nothing to the end of Main's first frame
    double longestFrameMs = 0;
    int frames = 0;
};

Run StartOnce(int index) {
    mivo::test_support::ResetGameStatics(mivo::LogLevel::None);
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("mivo_bench_startup_" + std::to_string(getpid()) + "_" + std::to_string(index));
    fs::remove_all(folder);
    Run run;
    const Clock::time_point began = Clock::now();
    auto host = std::make_unique<mivo::HeadlessHost>(mivo::HostOptions{MIVO_BUILD_ASSET_DIR, folder.string()});
    run.hostMs = Ms(Clock::now() - began);
    mivo::Engine& engine = host->GetEngine();
    mivo::CommandLine options;
    options.logLevel = "none";
    mivo::StartAppServices(engine, options);
    mivo::RegisterMainScene(engine, mivo::MainSceneOptions{"", false});
    mivo::StartWithSplash(engine, mivo::SplashOptions{std::string(mivo::StatesManager::gameplayScene), 0});
    bool mainLoaded = false;
    for (;;) {
        const Clock::time_point frameBegan = Clock::now();
        host->StepFrame();
        run.longestFrameMs = std::max(run.longestFrameMs, Ms(Clock::now() - frameBegan));
        ++run.frames;
        if (mainLoaded) break;  // this was Main's first frame
        mainLoaded = engine.Scenes().ActiveSceneName() == mivo::StatesManager::gameplayScene;
        if (run.frames > 600) {
            std::fprintf(stderr, "bench_startup: Main did not load in 600 frames\n");
            break;
        }
    }
    run.toMainMs = Ms(Clock::now() - began);
    host.reset();
    mivo::SettingManager::UseStore(nullptr);
    mivo::test_support::ClearGameSeams();
    fs::remove_all(folder);
    return run;
}

// The window on the real clock, splash included: how evenly frames reach the screen.
int WindowRun() {
    mivo::test_support::ResetGameStatics(mivo::LogLevel::None);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("mivo_bench_startup_window_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const Clock::time_point began = Clock::now();
    auto host = std::make_unique<mivo::SdlHost>(mivo::HostOptions{MIVO_BUILD_ASSET_DIR, folder.string()});
    if (!host->Ok()) {
        std::fprintf(stderr, "bench_startup: no window (run it under xvfb-run)\n");
        return 1;
    }
    const double hostMs = Ms(Clock::now() - began);
    mivo::Engine& engine = host->GetEngine();
    mivo::CommandLine options;
    options.logLevel = "none";
    mivo::StartAppServices(engine, options);
    mivo::RegisterMainScene(engine, mivo::MainSceneOptions{"", false});
    mivo::StartWithSplash(engine, mivo::SplashOptions{});
    std::vector<Clock::time_point> presents;
    host->afterPresent = [&] { presents.push_back(Clock::now()); };
    bool mainLoaded = false;
    bool mainShown = false;
    host->Run(-1, [&] {
        if (mainLoaded) mainShown = true;
        mainLoaded = engine.Scenes().ActiveSceneName() == mivo::StatesManager::gameplayScene;
        return mainShown || Ms(Clock::now() - began) > 10000;
    });
    double longestGap = 0;
    std::size_t longestAt = 0;
    for (std::size_t i = 1; i < presents.size(); ++i) {
        if (Ms(presents[i] - presents[i - 1]) > longestGap) {
            longestGap = Ms(presents[i] - presents[i - 1]);
            longestAt = i;
        }
    }
    std::printf("start-up in the window, splash included (%zu frames shown):\n", presents.size());
    std::printf("  window opened   %7.1f ms\n", hostMs);
    std::printf("  first frame     %7.1f ms after the start\n", presents.empty() ? 0.0 : Ms(presents.front() - began));
    std::printf("  Main's first    %7.1f ms after the start\n", presents.empty() ? 0.0 : Ms(presents.back() - began));
    std::printf("  longest gap     %7.1f ms between two frames shown, before frame %zu (target < 50 ms)\n",
                longestGap, longestAt);
    host.reset();
    mivo::SettingManager::UseStore(nullptr);
    mivo::test_support::ClearGameSeams();
    fs::remove_all(folder);
    return mainShown ? 0 : 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--window") {
            mivo::PlatformLog::SetLowestSeverity(std::nullopt);
            return WindowRun();
        } else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] | --window\n");
            return 2;
        }
    }
    // The platform's own information lines would time the console, not the game.
    mivo::PlatformLog::SetLowestSeverity(std::nullopt);
    std::vector<double> host, toMain, longest;
    int frames = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = StartOnce(i);
        host.push_back(run.hostMs);
        toMain.push_back(run.toMainMs);
        longest.push_back(run.longestFrameMs);
        frames = run.frames;
    }
    std::printf("start-up to the first frame of Main (headless, %d runs, %d frames each):\n", runs, frames);
    std::printf("  total          median %7.1f ms   worst %7.1f ms   (target < 300 ms)\n", Median(toMain),
                *std::max_element(toMain.begin(), toMain.end()));
    std::printf("  of it the host median %7.1f ms   worst %7.1f ms\n", Median(host),
                *std::max_element(host.begin(), host.end()));
    std::printf("  longest frame  median %7.1f ms   worst %7.1f ms   (target < 50 ms)\n", Median(longest),
                *std::max_element(longest.begin(), longest.end()));
    return 0;
}
