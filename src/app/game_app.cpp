#include "app/game_app.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/demo_scene.h"
#include "app/ads_gallery_scene.h"
#include "app/gallery_scene.h"
#include "app/main_scene.h"
#include "app/run_goal.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/screenshot_schedule.h"
#include "app/splash_screen.h"
#include "app/start_checks.h"
#include "app/ui_gallery_scene.h"
#include "core/game_trace.h"
#include "core/game_trace_listener.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/host/stop_request.h"
#include "platform/log/platform_log.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_paths.h"
#include "platform/store/data_folder_lock.h"
#include "ui/screens/calibration_screen.h"

namespace mivo {
namespace {

std::optional<LogSeverity> ConsoleSeverityOf(const std::string& level) {
    // The game's own filter (GameSystem::Log) picks its messages by level; this
    // decides what of the platform's own lines reaches the console: information
    // only when debugging, nothing at all for "none".
    if (level == "none") return std::nullopt;
    if (level == "debug" || level == "verbose") return LogSeverity::Info;
    return LogSeverity::Warning;
}

// Sets the console's lowest severity for one run and puts the old one back.
class ScopedConsoleSeverity {
public:
    explicit ScopedConsoleSeverity(std::optional<LogSeverity> lowest) : m_previous(PlatformLog::LowestSeverity()) {
        PlatformLog::SetLowestSeverity(lowest);
    }
    ~ScopedConsoleSeverity() { PlatformLog::SetLowestSeverity(m_previous); }
    ScopedConsoleSeverity(const ScopedConsoleSeverity&) = delete;
    ScopedConsoleSeverity& operator=(const ScopedConsoleSeverity&) = delete;

private:
    std::optional<LogSeverity> m_previous;
};

// SIGINT and SIGTERM end the frame loop while the run lives.
class ScopedStopSignals {
public:
    ScopedStopSignals() {
        StopRequest::Clear();
        StopRequest::InstallSignalHandlers();
    }
    ~ScopedStopSignals() { StopRequest::RemoveSignalHandlers(); }
    ScopedStopSignals(const ScopedStopSignals&) = delete;
    ScopedStopSignals& operator=(const ScopedStopSignals&) = delete;
};

GameState CurrentState() {
    return StatesManager::Instance() ? StatesManager::Instance()->GAMESTATE() : GameState::None;
}

}  // namespace

int RunGame(const CommandLine& options, RunReport* report) {
    const ScopedConsoleSeverity console(ConsoleSeverityOf(options.logLevel));
    HostOptions hostOptions;
    hostOptions.assetDir = options.assetDir.empty() ? DefaultAssetDir() : options.assetDir;
    hostOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.sizeAsked = options.sizeAsked;
    hostOptions.fixedStep = options.step;
    hostOptions.fps = options.fps;

    // Before any window opens: a wrong folder or song id is a typing mistake to tell at once.
    const std::optional<std::string> songToCheck =
        options.demo || options.gallery ? std::nullopt
                                              : std::optional<std::string>(options.song.value_or(""));
    if (auto wrong = CheckAssetsAndSong(hostOptions.assetDir, songToCheck)) {
        std::fprintf(stderr, "mivocats: %s\n", wrong->c_str());
        return 2;
    }
    // A script that cannot be played is told before the game starts, too.
    std::optional<ScenarioRunner> script;
    if (!options.script.empty()) {
        ScriptParse parsed = LoadScriptFile(options.script);
        if (!parsed.Ok()) {
            std::fprintf(stderr, "mivocats: %s\n", parsed.error.c_str());
            return 2;
        }
        script.emplace(std::move(parsed.steps));
    }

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

    // Declared before the host so the handlers outlive it: a signal during the
    // host's teardown (saving the store) must not kill the program mid-write.
    std::optional<ScopedStopSignals> signals;
    std::unique_ptr<GameHost> host;
    if (options.headless) {
        host = std::make_unique<HeadlessHost>(hostOptions);
    } else {
        auto window = std::make_unique<SdlHost>(hostOptions);
        if (window->NoDisplay()) {
            std::fprintf(stderr, "mivocats: there is no display to open the window on (is DISPLAY or "
                                 "WAYLAND_DISPLAY set?); use --headless to run without one\n");
            return 2;
        }
        if (!window->Ok()) {
            std::fprintf(stderr, "mivocats: no window could be opened (try --headless)\n");
            return 1;
        }
        host = std::move(window);
    }
    // Installed once the host has started SDL, so no library handler replaces ours.
    signals.emplace();

    Engine& engine = host->GetEngine();
    // Opened before the services start so the trace holds the very first state change.
    std::unique_ptr<GameTraceListener> traceListener;
    if (!options.trace.empty()) {
        if (!GameTrace::Open(options.trace)) return 1;  // Open logged the reason
        traceListener = std::make_unique<GameTraceListener>();
    }
    StartAppServices(engine, options);
    RegisterDemoScene(engine);
    RegisterGalleryScene(engine);
    RegisterCalibrationScene(engine);
    RegisterUiGalleryScene(engine);
    RegisterAdsGalleryScene(engine);
    RegisterMainScene(engine, MainSceneOptions{options.song.value_or(""), options.autoplay},
                      CatCharacterOptions{options.leftSkin, options.rightSkin});
    // Every run starts on the splash, which starts the services in their order; a
    // run that names where it goes (a song, a demo scene, the calibration) or asks
    // for no splash moves on after its first frame.
    SplashOptions splash;
    splash.nextScene = options.demo        ? kDemoSceneName
                       : options.gallery   ? kUiGallerySceneName
                       : options.calibrate ? kCalibrationSceneName
                                           : std::string(StatesManager::gameplayScene);
    if (options.demo || options.gallery || options.calibrate || options.song ||
        options.noSplash) {
        splash.loadingSeconds = 0;
    }
    StartWithSplash(engine, splash);

    GameState wanted = GameState::None;
    const bool untilState = !options.untilState.empty() && GameStateFromName(options.untilState, wanted);
    auto reachedState = [&] { return CurrentState() == wanted; };
    ScreenshotSchedule screenshots(options.screenshots);
    auto gameTime = [&] { return engine.GetTime().RealtimeSinceStartup(); };
    host->afterFrame = [&] {
        screenshots.AfterFrame(*host, gameTime());
        if (script) script->AfterFrame(engine, *host);
    };
    if (script) host->beforeFrame = [&] { script->BeforeFrame(engine); };
    // Why a headless run that waits for a state gave up on it (empty: it did not).
    std::string givenUp;
    const double budget = std::max(kHeadlessStateBudgetSeconds, screenshots.LastTime() + 1);
    auto gaveUp = [&] {
        if (!options.headless || !givenUp.empty()) return !givenUp.empty();
        if (auto why = WhyStateCannotCome(wanted, CurrentState(), options.autoplay)) {
            givenUp = *why;
        } else if (gameTime() > budget) {
            char text[96];
            std::snprintf(text, sizeof text, "%s did not come in %.0f s of game time", options.untilState.c_str(), budget);
            givenUp = text;
        }
        return !givenUp.empty();
    };
    // A headless run with neither a frame limit nor a screenshot would run forever;
    // a song that cannot be loaded ends a run that waits for a state.
    long long maxFrames = options.frames;
    std::function<bool()> stopWhen;
    if (script) {
        // The script decides when the run ends; --frames still limits it.
        stopWhen = [&] { return script->Ended() && screenshots.AllTaken(); };
    } else if (untilState) {
        stopWhen = [&] { return ((reachedState() || gaveUp()) && screenshots.AllTaken()) || SongLoadFailed(); };
    } else if (options.headless && maxFrames < 0) {
        stopWhen = [&] { return screenshots.AllTaken(); };
    }
    const long long ran = host->Run(maxFrames, stopWhen);
    traceListener.reset();
    GameTrace::Close();
    const int stopSignal = StopRequest::Signal();
    const bool reachedGoal = script       ? script->Done()
                             : untilState ? reachedState()
                                          : (maxFrames < 0 || ran == maxFrames);
    const bool reachedEnd = stopSignal == 0 && !screenshots.Failed() && screenshots.AllTaken() && reachedGoal;
    if (stopSignal != 0) std::fprintf(stderr, "mivocats: stopped by %s\n", StopRequest::SignalName(stopSignal));
    if (script && script->Failed()) {
        std::fprintf(stderr, "mivocats: %s, %s\n", options.script.c_str(), script->Failure().c_str());
    } else if (script && !script->Done()) {
        std::fprintf(stderr, "mivocats: %s: the run ended at %s, before the script did\n", options.script.c_str(),
                     script->WhereItStopped().c_str());
    }
    if (untilState && !reachedState() && !givenUp.empty()) std::fprintf(stderr, "mivocats: %s\n", givenUp.c_str());
    screenshots.ReportMissed(gameTime());
    const std::string state(StatesManager::Instance() ? GameStateName(CurrentState()) : "none");
    const char* ending = reachedEnd ? "done" : "stopped early";
    if (options.demo || options.gallery || options.calibrate) {
        std::printf("mivocats: scene %s, %lld frames, %.2f s, %s\n", engine.Scenes().ActiveSceneName().c_str(), ran,
                    gameTime(), ending);
    } else {
        const PlaySummary play = CurrentPlaySummary();
        std::printf("mivocats: song %s, score %d, lives %d, state %s, %lld frames, %.2f s, %s\n", play.songId.c_str(),
                    play.score, play.lives, state.c_str(), ran, gameTime(), ending);
    }
    std::fflush(stdout);
    if (report) *report = {ran, gameTime(), state, reachedEnd};
    // As a shell reports a program a signal ended: 128 + the signal's number.
    if (stopSignal != 0) return 128 + stopSignal;
    return reachedEnd ? 0 : 1;
}

}  // namespace mivo
