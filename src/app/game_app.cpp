#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "app/app_services.h"
#include "app/demo_scene.h"
#include "app/main_scene.h"
#include "core/game_trace.h"
#include "core/game_trace_listener.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_paths.h"
#include "platform/store/data_folder_lock.h"

namespace mivo {
namespace {

// Saves each requested screenshot in the first frame at or after its time.
class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(const std::vector<ScreenshotRequest>& requests) {
        for (const ScreenshotRequest& r : requests) m_requests.push_back({r, false});
    }

    void AfterFrame(GameHost& host, double now) {
        for (Entry& e : m_requests) {
            if (e.done || now + 1e-9 < e.request.atSeconds) continue;
            e.done = true;
            if (host.SaveScreenshot(e.request.path)) {
                PlatformLog::Info("Screenshot " + e.request.path);
            } else {
                m_failed = true;
            }
        }
    }
    bool AllTaken() const {
        for (const Entry& e : m_requests) if (!e.done) return false;
        return true;
    }
    bool Failed() const { return m_failed; }

private:
    struct Entry {
        ScreenshotRequest request;
        bool done = false;
    };
    std::vector<Entry> m_requests;
    bool m_failed = false;
};

}  // namespace

int RunGame(const CommandLine& options, RunReport* report) {
    HostOptions hostOptions;
    hostOptions.assetDir = options.assetDir.empty() ? DefaultAssetDir() : options.assetDir;
    hostOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.fixedStep = options.step;

    // Before the store opens, and released after the host (and the store) are gone.
    std::unique_ptr<DataFolderLock> folderLock;
    if (!hostOptions.dataDir.empty()) {
        DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Unavailable;
        std::string problem;
        folderLock = DataFolderLock::Acquire(hostOptions.dataDir, outcome, problem);
        if (outcome == DataFolderLock::Outcome::HeldElsewhere) {
            // Two games on one folder would overwrite each other's progress.
            std::fprintf(stderr, "mivocats: %s; close it first, or start this one with another --data-dir\n",
                         problem.c_str());
            return 1;
        }
        if (outcome == DataFolderLock::Outcome::Unavailable) PlatformLog::Warning("Data folder: " + problem);
    }

    std::unique_ptr<GameHost> host;
    if (options.headless) {
        host = std::make_unique<HeadlessHost>(hostOptions);
    } else {
        auto window = std::make_unique<SdlHost>(hostOptions);
        if (!window->Ok()) {
            std::fprintf(stderr, "mivocats: no window could be opened (try --headless)\n");
            return 1;
        }
        host = std::move(window);
    }

    Engine& engine = host->GetEngine();
    // Opened before the services start so the trace holds the very first state change.
    std::unique_ptr<GameTraceListener> traceListener;
    if (!options.trace.empty()) {
        if (!GameTrace::Open(options.trace)) return 1;  // Open logged the reason
        traceListener = std::make_unique<GameTraceListener>();
    }
    StartAppServices(engine, options);
    RegisterDemoScene(engine);
    RegisterMainScene(engine, MainSceneOptions{options.song.value_or(""), options.autoplay});
    engine.Scenes().LoadScene(options.demo ? kDemoSceneName : std::string(StatesManager::gameplayScene));

    GameState wanted = GameState::None;
    const bool untilState = !options.untilState.empty() && GameStateFromName(options.untilState, wanted);
    auto reachedState = [&] {
        return StatesManager::Instance() && StatesManager::Instance()->GAMESTATE() == wanted;
    };
    ScreenshotSchedule screenshots(options.screenshots);
    host->afterFrame = [&] { screenshots.AfterFrame(*host, engine.GetTime().RealtimeSinceStartup()); };
    // A headless run with neither a frame limit nor a screenshot would run forever;
    // a song that cannot be loaded ends a run that waits for a state.
    long long maxFrames = options.frames;
    std::function<bool()> stopWhen;
    if (untilState) {
        stopWhen = [&] { return (reachedState() && screenshots.AllTaken()) || SongLoadFailed(); };
    } else if (options.headless && maxFrames < 0) {
        stopWhen = [&] { return screenshots.AllTaken(); };
    }
    const long long ran = host->Run(maxFrames, stopWhen);
    traceListener.reset();
    GameTrace::Close();
    const bool reachedEnd = !screenshots.Failed() && screenshots.AllTaken() &&
                            (untilState ? reachedState() : (maxFrames < 0 || ran == maxFrames));
    const std::string state(StatesManager::Instance() ? GameStateName(StatesManager::Instance()->GAMESTATE()) : "none");
    const char* ending = reachedEnd ? "done" : "stopped early";
    if (options.demo) {
        std::printf("mivocats: scene %s, %lld frames, %.2f s, %s\n", engine.Scenes().ActiveSceneName().c_str(), ran,
                    engine.GetTime().RealtimeSinceStartup(), ending);
    } else {
        const PlaySummary play = CurrentPlaySummary();
        std::printf("mivocats: song %s, score %d, lives %d, state %s, %lld frames, %.2f s, %s\n", play.songId.c_str(),
                    play.score, play.lives, state.c_str(), ran, engine.GetTime().RealtimeSinceStartup(), ending);
    }
    if (report) *report = {ran, engine.GetTime().RealtimeSinceStartup(), state, reachedEnd};
    return reachedEnd ? 0 : 1;
}

}  // namespace mivo
