// The remote configuration's fetch must add nothing to the frame time. The
// headless game starts and plays its first song with the built-in player twice:
// once without a remote source, once fetching from a local server that holds its
// answer for a while. The bench prints, for the frames during which the fetch
// was under way, the longest and the 99th-percentile frame of both runs (same
// frame numbers, so the song's own heavy frames weigh the same in both), and the
// frame that applies the values against the same frame of the run without.
//
// Two documents: a typical one (a few keys) and one grown close to the 1 MB cap
// (a long "song_control" text), the worst a server may send.
//
//   bench_remote_fetch_frames [--runs N] [--hold-ms MS]   (defaults 5 and 300)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/states_manager.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "services/remote_config.h"
#include "support/game_statics.h"
#include "support/local_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Frame {
    double ms = 0;
    bool fetching = false;
    bool applied = false;  // the values were applied in this frame
};

// The game from its first frame: `frames` frames, or with frames 0, until 60
// frames after the values were applied.
std::vector<Frame> Play(int index, const std::optional<std::string>& source, std::size_t frames) {
    mivo::test_support::ResetGameStatics(mivo::LogLevel::None);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() /
                            ("mivo_bench_remote_" + std::to_string(getpid()) + "_" + std::to_string(index));
    fs::remove_all(folder);
    std::vector<Frame> played;
    {
        auto host = std::make_unique<mivo::HeadlessHost>(mivo::HostOptions{MIVO_BUILD_ASSET_DIR, folder.string()});
        mivo::Engine& engine = host->GetEngine();
        mivo::CommandLine options;
        options.logLevel = "none";
        options.remoteConfig = source.value_or("");
        mivo::StartAppServices(engine, options);
        mivo::RegisterMainScene(engine, mivo::MainSceneOptions{"", true});
        mivo::StartWithSplash(engine, mivo::SplashOptions{std::string(mivo::StatesManager::gameplayScene), 0});
        bool wasReady = false;
        std::size_t until = frames ? frames : 10'000'000;
        while (played.size() < until) {
            const mivo::RemoteConfig* config = mivo::RemoteConfig::Instance();
            Frame frame;
            frame.fetching = config && config->Fetching();
            const Clock::time_point began = Clock::now();
            host->StepFrame();
            frame.ms = Ms(Clock::now() - began);
            const bool ready = mivo::RemoteConfig::IsReady();
            frame.applied = ready && !wasReady;
            wasReady = ready;
            played.push_back(frame);
            if (frame.applied && frames == 0) until = played.size() + 60;
        }
    }
    fs::remove_all(folder);
    return played;
}

struct Figures {
    double longest = 0;
    double p99 = 0;
    std::size_t frames = 0;
};

Figures Of(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.frames = ms.size();
    f.longest = ms.back();
    f.p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))];
    return f;
}

void Measure(const char* name, const std::string& document, int runs, int holdMs) {
    std::vector<double> fetchDuring, plainDuring, fetchApply, plainApply;
    for (int i = 0; i < runs; ++i) {
        mivo::test::LocalHttpServer server;
        server.Serve("/config.json", {.body = document, .delay = std::chrono::milliseconds(holdMs)});
        const std::vector<Frame> fetched = Play(2 * i, server.Url("/config.json"), 0);
        const std::vector<Frame> plain = Play(2 * i + 1, std::nullopt, fetched.size());
        for (std::size_t f = 0; f < fetched.size(); ++f) {
            if (fetched[f].fetching) {
                fetchDuring.push_back(fetched[f].ms);
                plainDuring.push_back(plain[f].ms);
            }
            if (fetched[f].applied) {
                fetchApply.push_back(fetched[f].ms);
                plainApply.push_back(plain[f].ms);
            }
        }
    }
    const Figures during = Of(fetchDuring), without = Of(plainDuring), apply = Of(fetchApply),
                  applyWithout = Of(plainApply);
    std::printf("%s document (%zu bytes), %d runs, answer held %d ms:\n", name, document.size(), runs, holdMs);
    std::printf("  %zu frames while fetching:   longest %7.3f ms  p99 %7.3f ms   (same frames, no fetch: longest "
                "%7.3f ms  p99 %7.3f ms)\n",
                during.frames, during.longest, during.p99, without.longest, without.p99);
    std::printf("  the frame that applies:     longest %7.3f ms               (same frame, no fetch: longest %7.3f ms)\n",
                apply.longest, applyWithout.longest);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int holdMs = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--hold-ms") holdMs = std::max(0, std::atoi(argv[i + 1]));
    }
    mivo::PlatformLog::SetLowestSeverity(std::nullopt);
    Measure("typical", R"({"max_life": 1, "gameplay_speed": 7.0, "fs_capping_from_last_fs": 20})", runs, holdMs);
    std::string large = R"({"max_life": 1, "gameplay_speed": 7.0, "song_control": ")";
    large += std::string(1000 * 1000, 'x');
    large += "\"}";
    Measure("near-cap", large, runs, holdMs);
    return 0;
}
