#pragma once
// The frame loop during a song change, as a player meets it: the game runs with
// the built-in player, song A plays a few seconds, the player pauses and picks
// song B (CurrentSongLoader::ChangeSong: Home, chart, audio), and B plays until
// two seconds past its first note. Every frame's wall-clock gap to the one
// before is taken from the change to the end; the figures are the longest gap
// ("a frame at least every N ms") and the frame that holds the change itself.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/current_song_loader.h"
#include "app/main_scene.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/host/game_host.h"
#include "playback/mivo_song_player.h"

namespace mivo::bench {

struct FrameLoopFigures {
    bool ok = false;
    double changeFrameMs = 0.0;   // the frame in which the song was changed
    double longestGapMs = 0.0;    // between two frames, from the change on
    double audioReadyMs = 0.0;    // from the change to B's audio being held
    long long frames = 0;
};

inline FrameLoopFigures MeasureSongChangeFrames(GameHost& host, const std::string& from, const std::string& to) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Engine& engine = host.GetEngine();
    CommandLine options;
    options.logLevel = "none";
    StartAppServices(engine, options);
    SettingManager::SetInt(SettingName::LifeCount, 3);
    RegisterMainScene(engine, MainSceneOptions{from, true});
    engine.Scenes().LoadScene(std::string(StatesManager::gameplayScene));

    FrameLoopFigures figures;
    auto state = [] { return StatesManager::Instance() ? StatesManager::Instance()->GAMESTATE() : GameState::None; };
    auto songTime = [] { return Mivo_SongPlayer::Instance() ? Mivo_SongPlayer::Instance()->GetSongTime() : 0.0; };
    host.Run(-1, [&] { return state() == GameState::Playing && songTime() > 3.0; });
    if (state() != GameState::Playing) return figures;
    StatesManager::Instance()->PauseGame();

    enum class Step { Change, WaitAudio, WaitPlaying, Play, Done };
    Step step = Step::Change;
    Clock::time_point last = Clock::now();
    Clock::time_point changedAt = last;
    std::vector<double> gaps;
    host.afterFrame = [&] {
        const Clock::time_point now = Clock::now();
        if (step != Step::Change) gaps.push_back(ms(now - last));
        last = now;
    };
    host.Run(-1, [&] {
        switch (step) {
            case Step::Change: {
                // The change happens inside a frame, as a tap on the song list would.
                GameObject* loader = engine.GetWorld().FindByName("CurrentSongLoader");
                if (!loader) return true;
                changedAt = Clock::now();
                loader->GetComponent<CurrentSongLoader>()->ChangeSong(to);
                figures.changeFrameMs = ms(Clock::now() - changedAt);
                step = Step::WaitAudio;
                return false;
            }
            case Step::WaitAudio:
                if (Mivo_SongPlayer::LoadedSongId() == to) {
                    figures.audioReadyMs = ms(Clock::now() - changedAt);
                    step = Step::WaitPlaying;
                }
                return ms(Clock::now() - changedAt) > 10000.0;
            case Step::WaitPlaying:
                if (state() == GameState::Playing) step = Step::Play;
                return ms(Clock::now() - changedAt) > 10000.0;
            case Step::Play:
                if (songTime() > 2.0) step = Step::Done;
                return step == Step::Done;
            case Step::Done:
                return true;
        }
        return true;
    });
    host.afterFrame = {};
    figures.ok = step == Step::Done;
    figures.frames = static_cast<long long>(gaps.size());
    if (!gaps.empty()) figures.longestGapMs = *std::max_element(gaps.begin(), gaps.end());
    return figures;
}

inline void PrintFrameLoopFigures(const char* backend, const std::string& from, const std::string& to,
                                  const FrameLoopFigures& f) {
    std::printf("frame loop, %s: song change %s -> %s%s\n", backend, from.c_str(), to.c_str(),
                f.ok ? "" : " (DID NOT FINISH)");
    std::printf("  the change itself (Home, chart, request): %7.2f ms\n", f.changeFrameMs);
    std::printf("  audio held after:                         %7.2f ms\n", f.audioReadyMs);
    std::printf("  longest frame gap, change to 2 s into B:  %7.2f ms over %lld frames (target < 50 ms)\n",
                f.longestGapMs, f.frames);
}

}  // namespace mivo::bench
