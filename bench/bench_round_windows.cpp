// The windows after a round on a 540 x 960 screen drawn by the software renderer,
// as the headless host draws: the frame in which each opens, and the slowest frame
// of the result window's whole course (count, wait, progress bar, offer).
//
//   BM_ResultWindowOpens     ShowCompleted, then one frame: update and drawing
//   BM_ResultWindowSlowest   the 6 s of frames after ShowCompleted, every frame
//                            drawn (time: all of them; counter "slowest_ms")
//   BM_NextSongWindowOpens   NextSongScreen::Show, then one frame
// Target: no frame over 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "catalogue/song_manager.h"
#include "catalogue/song_playback.h"
#include "cats/scores_manager.h"
#include "core/back_press_handler.h"
#include "core/game_system.h"
#include "core/setting_manager.h"
#include "core/sound_manager.h"
#include "core/states_manager.h"
#include "economy/currency_manager.h"
#include "economy/shop_item_data.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "support/states_manager_test_peer.h"
#include "ui/screens/next_song_screen.h"
#include "ui/screens/result_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

class NoPlayback final : public mivo::SongPlayback {
public:
    bool LoadChart(const mivo::SongInfo&) override { return true; }
    void LoadAudio(const mivo::SongInfo&, Failed) override {}
    void Preview(const mivo::SongInfo&) override {}
    std::string LoadedAudioId() const override { return {}; }
};

// The services the windows talk to, the two windows, and a round just ended with
// a score of 250 (the longest count), one step from the game's own character earned
// by playing.
class RoundEnd {
public:
    RoundEnd() {
        mivo::SettingManager::ResetDefaultsForTests();
        mivo::GameSystem::SetConfiguredLogLevel(mivo::LogLevel::None);
        mivo::PlatformLog::SetLowestSeverity(mivo::LogSeverity::Error);
        host = std::make_unique<mivo::HeadlessHost>(mivo::HostOptions{MIVO_BUILD_ASSET_DIR, ""});
        mivo::SettingManager::UseStore(&host->Store());
        mivo::World& world = host->GetEngine().GetWorld();
        auto& camera = world.CreateObject("Main Camera").AddComponent<mivo::Camera>();
        camera.isMain = true;
        world.CreateObject("StatesManager").AddComponent<mivo::StatesManager>();
        world.CreateObject("ScoresManager").AddComponent<mivo::ScoresManager>();
        auto& sounds = world.CreateObject("SoundManager").AddComponent<mivo::SoundManager>();
        sounds.sfxNewSong = "audio/sfx/new_song";
        world.CreateObject("BackPressHandler").AddComponent<mivo::BackPressHandler>();
        world.CreateObject("CurrencyManager").AddComponent<mivo::CurrencyManager>();
        auto& shop = world.CreateObject("ShopManager").AddComponent<mivo::ShopManager>();
        shop.Initialize();
        auto& songs = world.CreateObject("SongManager").AddComponent<mivo::SongManager>();
        songs.playback = &playback;
        const mivo::SongInfo first(0, "first", "First", "first", "Audio/first.ogg", "", mivo::SongInfo::UNLOCK_FREE,
                                   0.0f, false, false);
        const mivo::SongInfo second(1, "second", "Second", "second", "Audio/second.ogg", "",
                                    mivo::SongInfo::UNLOCK_FREE, 0.0f, false, false);
        mivo::SettingManager::SetBool(mivo::SettingName::TutorialPassed, true);
        mivo::SettingManager::SetInt(mivo::SettingName::ContentDirection, 0);
        songs.CompleteLoading(mivo::SongLists{std::vector<mivo::SongInfo>{first, second}, {}, {}});
        songs.SetCurrentSong(first);
        result = &world.CreateObject("ResultScreen").AddComponent<mivo::ResultScreen>();
        nextSong = &world.CreateObject("NextSongScreen").AddComponent<mivo::NextSongScreen>();
        host->StepFrame();
        mivo::StatesManager& machine = *mivo::StatesManager::Instance();
        mivo::StatesManagerTestPeer::PutInState(machine, mivo::GameState::Playing, mivo::GameState::ActionPhase);
        mivo::ScoresManager::Instance()->AddScoreCurrentSong(250);
        mivo::StatesManagerTestPeer::Request(machine, mivo::GameState::Complete);
        host->StepFrame();
    }
    ~RoundEnd() {
        host.reset();
        mivo::SettingManager::UseStore(nullptr);
    }

    // One frame, updated and drawn, in milliseconds.
    double Frame() {
        const Clock::time_point start = Clock::now();
        host->StepFrame();
        host->DrawFrame();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    NoPlayback playback;
    std::unique_ptr<mivo::HeadlessHost> host;
    mivo::ResultScreen* result = nullptr;
    mivo::NextSongScreen* nextSong = nullptr;
};

// Seconds of `open` and the frame after it, updated and drawn.
template <class Open>
double OpeningSeconds(RoundEnd& round, Open open) {
    round.host->DrawFrame();  // the pictures and texts under the window cached, as in play
    const Clock::time_point start = Clock::now();
    open();
    round.host->StepFrame();
    round.host->DrawFrame();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ResultWindowOpens(benchmark::State& state) {
    for (auto _ : state) {
        RoundEnd round;
        state.SetIterationTime(OpeningSeconds(round, [&] { round.result->ShowCompleted(); }));
    }
}
BENCHMARK(BM_ResultWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_ResultWindowSlowest(benchmark::State& state) {
    double slowest = 0;
    for (auto _ : state) {
        RoundEnd round;
        round.host->DrawFrame();
        round.result->ShowCompleted();
        double total = 0;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            const double ms = round.Frame();
            total += ms;
            slowest = std::max(slowest, ms);
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ResultWindowSlowest)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_NextSongWindowOpens(benchmark::State& state) {
    for (auto _ : state) {
        RoundEnd round;
        mivo::StatesManagerTestPeer::Request(*mivo::StatesManager::Instance(), mivo::GameState::NextSong);
        state.SetIterationTime(OpeningSeconds(round, [&] { round.nextSong->Show(); }));
    }
}
BENCHMARK(BM_NextSongWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
