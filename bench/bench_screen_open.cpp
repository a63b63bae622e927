// Every screen of a round opening in the real game: the Main scene as a player
// gets it (app services, the splash at 0 s as --no-splash has it, the built-in
// player), headless at 540 x 960, every frame updated AND drawn by the software
// renderer (the host alone draws only for screenshots).
//
// The walk: home -> play -> pause -> resume -> a miss with no lives left (the
// revive window) -> skip -> the failed result -> Home -> the song list (the
// home menu's Songs button) -> back -> settings (its Settings button) -> back ->
// the song played to its end by the built-in player -> the result -> Next -> the
// next-song window. The taps and the back key go through the host's scripted
// input, as a player's would.
//
// For each opening: the frame in which the screen is first shown (update + draw,
// wall clock; with the call that opened it when the bench made one), and the
// longest frame from the opening to one second (of the game's time) after it.
// Target: no frame over 16 ms. The figures are the median over the runs.
//
//   bench_screen_open [--runs N] [--song ID]
//     --runs N    walks, each with a fresh game (default 5)
//     --song ID   the song played (default the built-in song that ends first)
//   MIVO_BENCH_TRACE=1 also prints the states passed, each opening frame split into
//   update and drawing with the same picture drawn once more (what the first
//   drawing made for its caches), and a walk that stops saves its last picture as
//   bench_screen_open_stopped.png. The second drawing warms the caches, so the
//   figures of a traced run are not the ones to quote.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/auto_player.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "built_in_songs.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/input/input.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_system.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"
#include "ui/screens/canvas_menu_gameplay.h"
#include "ui/screens/next_song_screen.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/revive_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/song_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using mivo::GameState;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Opening {
    std::string name;
    bool ok = false;
    double openingMs = 0;  // the frame in which it was first shown
    double longestMs = 0;  // the longest frame from the opening to 1 s after
};

class Walk {
public:
    explicit Walk(mivo::HeadlessHost& host) : m_host(host) {}

    std::vector<Opening> openings;
    std::string failure;
    double lastUpdateMs = 0;
    double lastDrawMs = 0;

    mivo::StatesManager* States() { return mivo::StatesManager::Instance(); }
    GameState State() { return States() ? States()->GAMESTATE() : GameState::None; }
    mivo::CanvasMenuGameplay* Canvas() { return mivo::CanvasMenuGameplay::Instance(); }
    double SongTime() { return mivo::Mivo_SongPlayer::Instance() ? mivo::Mivo_SongPlayer::Instance()->GetSongTime() : 0; }

    // One frame as the game gives it to the player: updated, then drawn.
    double Frame() {
        const Clock::time_point start = Clock::now();
        m_host.StepFrame();
        const Clock::time_point updated = Clock::now();
        m_host.DrawFrame();
        lastUpdateMs = Ms(updated - start);
        lastDrawMs = Ms(Clock::now() - updated);
        return lastUpdateMs + lastDrawMs;
    }

    // Frames until `done` holds, at most `seconds` of the game's time; false (and
    // the walk's failure named) when it never does.
    bool RunUntil(const char* what, const std::function<bool()>& done, double seconds) {
        if (!failure.empty()) return false;
        const double until = m_host.VirtualTime() + seconds;
        while (!done()) {
            if (m_host.VirtualTime() >= until) {
                failure = std::string("never came: ") + what;
                return false;
            }
            Frame();
        }
        return true;
    }
    void RunFor(double seconds) {
        const double until = m_host.VirtualTime() + seconds;
        while (m_host.VirtualTime() < until) Frame();
    }

    // `open` runs between two frames (its time goes to the next frame); frames run
    // until `shown` holds. The frames from the call to the showing count towards
    // the longest, as does every frame of the second after.
    void Measure(const char* name, const std::function<void()>& open, const std::function<bool()>& shown,
                 double within = 3.0, bool mayNotCome = false) {
        Opening opening{name};
        if (!failure.empty()) {
            openings.push_back(opening);
            return;
        }
        Clock::time_point start = Clock::now();
        if (open) open();
        double pending = open ? Ms(Clock::now() - start) : 0.0;
        const double until = m_host.VirtualTime() + within;
        for (;;) {
            const double frame = pending + Frame();
            pending = 0;
            if (open) opening.longestMs = std::max(opening.longestMs, frame);
            if (shown()) {
                if (std::getenv("MIVO_BENCH_TRACE")) {
                    // The same picture drawn again: what the first drawing cached shows as the difference.
                    const Clock::time_point again = Clock::now();
                    m_host.DrawFrame();
                    std::printf("  %.2f s: %s shown (update %.2f ms, draw %.2f ms, drawn again %.2f ms)\n",
                                m_host.VirtualTime(), name, lastUpdateMs, lastDrawMs, Ms(Clock::now() - again));
                }
                opening.openingMs = frame;
                opening.longestMs = std::max(opening.longestMs, frame);
                break;
            }
            if (m_host.VirtualTime() >= until) {
                if (!mayNotCome) failure = std::string("never shown: ") + name;
                openings.push_back(opening);
                return;
            }
        }
        const double after = m_host.VirtualTime() + 1.0;
        while (m_host.VirtualTime() < after) opening.longestMs = std::max(opening.longestMs, Frame());
        opening.ok = true;
        openings.push_back(opening);
    }

    // A player's tap on the element with this id: down now, up a few frames later.
    std::function<void()> Tap(const std::string& id) {
        return [this, id] {
            mivo::UiSystem* ui = mivo::UiSystem::Of(m_host.GetEngine());
            const mivo::UiNode* node = ui ? ui->FindVisibleById(id) : nullptr;
            const std::optional<mivo::Vec2> at = node ? ui->TapPoint(*node) : std::nullopt;
            if (!at) {
                failure = "nothing to tap: " + id;
                return;
            }
            const double now = m_host.VirtualTime();
            using Kind = mivo::ScriptedInput::Kind;
            m_host.Script({mivo::ScriptedInput::Pointer(now, Kind::PointerDown, mivo::Input::kMousePointerId, *at),
                           mivo::ScriptedInput::Pointer(now + 0.05, Kind::PointerUp, mivo::Input::kMousePointerId, *at)});
        };
    }
    std::function<void()> PressBack() {
        return [this] {
            const double now = m_host.VirtualTime();
            m_host.Script({mivo::ScriptedInput::KeyChange(now, mivo::Key::Back, true),
                           mivo::ScriptedInput::KeyChange(now + 0.05, mivo::Key::Back, false)});
        };
    }
    bool Visible(const char* id) {
        mivo::UiSystem* ui = mivo::UiSystem::Of(m_host.GetEngine());
        return ui && ui->FindVisibleById(id);
    }
    // The built-in player starts play whenever the game waits for it: off while
    // the bench stays on the home menu.
    void Autoplay(bool on) {
        if (mivo::AutoPlayer* player = mivo::AutoPlayer::Instance()) player->SetEnabled(on);
    }

private:
    mivo::HeadlessHost& m_host;
};

std::vector<Opening> WalkOnce(const std::string& song, std::string& failure) {
    mivo::test_support::ResetGameStatics(mivo::LogLevel::None);
    mivo::PlatformLog::SetLowestSeverity(mivo::LogSeverity::Error);
    auto host = std::make_unique<mivo::HeadlessHost>(mivo::HostOptions{MIVO_BUILD_ASSET_DIR, ""});
    mivo::Engine& engine = host->GetEngine();
    mivo::CommandLine options;
    options.logLevel = "none";
    mivo::StartAppServices(engine, options);
    mivo::RegisterMainScene(engine, mivo::MainSceneOptions{song, true});
    mivo::StartWithSplash(engine, mivo::SplashOptions{std::string(mivo::StatesManager::gameplayScene), 0});
    // A returning player: the first start's tutorial is behind them.
    mivo::SettingManager::SetBool(mivo::SettingName::TutorialPassed, true);
    // One life: the first miss ends the round on the revive window.
    mivo::SettingManager::SetInt(mivo::SettingName::LifeCount, 1);

    Walk walk(*host);
    // MIVO_BENCH_TRACE=1: the states the walk passes through, for a walk that stops.
    mivo::Subscription trace;
    if (std::getenv("MIVO_BENCH_TRACE")) {
        trace = mivo::StatesManager::OnGameStateChanged.Subscribe([&](GameState state) {
            std::printf("  %.2f s: %s\n", host->VirtualTime(), std::string(mivo::GameStateName(state)).c_str());
        });
    }
    auto canvas = [&] { return walk.Canvas(); };
    walk.Measure("home menu (start)", {}, [&] { return canvas() && canvas()->HomeMenuShown(); }, 15.0);
    walk.Measure("play (HUD)", {}, [&] { return walk.State() == GameState::Playing; }, 15.0);
    walk.RunUntil("2 s of song", [&] { return walk.SongTime() > 2.0; }, 15.0);
    walk.Measure("pause", [&] { walk.States()->PauseGame(); },
                 [&] { return canvas()->pauseScreen && canvas()->pauseScreen->IsShown(); });
    walk.RunFor(0.5);  // the window's appearance, before its button takes taps
    walk.Measure("resume", walk.Tap("pause/resume"), [&] { return walk.State() == GameState::Resume; });
    walk.RunUntil("play again", [&] { return walk.State() == GameState::Playing; }, 10.0);
    if (mivo::AutoPlayer* player = mivo::AutoPlayer::Instance()) player->steer = false;
    walk.Measure("revive", {}, [&] { return canvas()->reviveScreen && canvas()->reviveScreen->IsShown(); }, 30.0);
    walk.RunFor(0.5);
    walk.Autoplay(false);
    walk.Measure("failed result (Skip)", walk.Tap("revive/skip"),
                 [&] { return canvas()->resultScreen && canvas()->resultScreen->IsShown(); });
    walk.RunUntil("the failed result's Home", [&] { return walk.Visible("result/failed-home"); }, 10.0);
    walk.RunFor(0.5);
    walk.Measure("home menu (result Home)", walk.Tap("result/failed-home"),
                 [&] { return canvas()->HomeMenuShown(); });
    walk.RunUntil("the action phase", [&] { return walk.State() == GameState::ActionPhase; }, 5.0);
    walk.RunUntil("the Songs button", [&] { return walk.Visible("home/songs"); }, 5.0);
    walk.RunFor(0.5);
    walk.Measure("song list (Songs)", walk.Tap("home/songs"),
                 [&] { return mivo::SongScreen::Instance() && mivo::SongScreen::Instance()->IsShown(); });
    walk.RunFor(0.5);
    walk.Measure("home menu (back from songs)", walk.PressBack(), [&] { return canvas()->HomeMenuShown(); });
    walk.RunUntil("the action phase", [&] { return walk.State() == GameState::ActionPhase; }, 5.0);
    walk.RunFor(0.5);
    walk.Measure("settings (Settings)", walk.Tap("home/settings"),
                 [&] { return mivo::SettingsScreen::Instance() && mivo::SettingsScreen::Instance()->IsShown(); });
    walk.RunFor(0.5);
    walk.Measure("home menu (back from settings)", walk.PressBack(), [&] { return canvas()->HomeMenuShown(); });
    walk.RunUntil("the action phase", [&] { return walk.State() == GameState::ActionPhase; }, 5.0);
    if (mivo::AutoPlayer* player = mivo::AutoPlayer::Instance()) player->steer = true;
    walk.Autoplay(true);
    walk.RunUntil("play of the whole song", [&] { return walk.State() == GameState::Playing; }, 10.0);
    walk.Measure("completed result", {},
                 [&] { return canvas()->resultScreen && canvas()->resultScreen->IsShown(); }, 600.0);
    walk.RunUntil("the result's Next", [&] { return walk.Visible("result/next"); }, 10.0);
    // The house ad may come over the result on its own, as it does for a player.
    walk.Measure("house ad (over the result)", {}, [&] { return walk.Visible("house-ad/close"); }, 3.0,
                 /*mayNotCome=*/true);
    if (walk.Visible("house-ad/close")) {
        walk.RunFor(0.5);
        walk.Tap("house-ad/close")();
        walk.RunUntil("the result's Next after the ad", [&] { return walk.Visible("result/next"); }, 5.0);
    }
    walk.RunFor(0.5);
    walk.Measure("next-song (Next)", walk.Tap("result/next"),
                 [&] { return canvas()->nextSongScreen && canvas()->nextSongScreen->IsShown(); });
    failure = walk.failure;
    if (!failure.empty() && std::getenv("MIVO_BENCH_TRACE")) host->SaveScreenshot("bench_screen_open_stopped.png");
    host.reset();
    mivo::SettingManager::UseStore(nullptr);
    mivo::test_support::ClearGameSeams();
    return walk.openings;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string song;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--song") && i + 1 < argc) {
            song = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_screen_open [--runs N] [--song ID]\n");
            return 2;
        }
    }
    if (song.empty()) {
        song = mivo::bench::PickBuiltInSong(MIVO_BUILD_ASSET_DIR, [](const auto& a, const auto& b) {
                   return a.notes > 0 && (b.notes == 0 || a.lastEndMs < b.lastEndMs);
               }).id;
    }
    std::printf("screens opening in the game, headless 540 x 960, every frame drawn; song %s, %d runs\n",
                song.c_str(), runs);

    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> opening, longest;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        std::string failure;
        for (const Opening& o : WalkOnce(song, failure)) {
            if (std::find(names.begin(), names.end(), o.name) == names.end()) names.push_back(o.name);
            if (!o.ok) continue;
            opening[o.name].push_back(o.openingMs);
            longest[o.name].push_back(o.longestMs);
        }
        if (!failure.empty()) {
            ++failed;
            std::printf("  run %d did not finish: %s\n", run + 1, failure.c_str());
        }
    }
    std::printf("  %-32s %12s %14s %6s  (median of runs; target: no frame over 16 ms)\n", "screen", "opening ms",
                "longest 1 s ms", "runs");
    bool over = false;
    for (const std::string& name : names) {
        const double open = Median(opening[name]);
        const double worst = Median(longest[name]);
        const bool late = worst > 16.0 || open > 16.0;
        over = over || late;
        std::printf("  %-32s %12.2f %14.2f %6zu%s\n", name.c_str(), open, worst, opening[name].size(),
                    late ? "  OVER" : "");
    }
    std::printf("%s\n", failed ? "some walks did not finish" : over ? "some frames over 16 ms" : "all under 16 ms");
    return failed ? 1 : 0;
}
