// The flows of play in the window backend, on the real clock, driven through
// SDL's event queue as the windowing system would drive them. CTest runs each
// flow on its own under Xvfb with SDL's dummy audio driver (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <memory>

#include "core/back_press_handler.h"
#include "platform/sdl/sdl_event_injection.h"
#include "platform/sdl/sdl_host.h"
#include "support/canvas_flows.h"
#include "support/cat_flows.h"
#include "support/economy_flows.h"
#include "support/game_statics.h"
#include "support/ads_flows.h"
#include "support/analytics_flows.h"
#include "support/layout_flows.h"
#include "support/play_flows.h"
#include "support/remote_config_flows.h"
#include "support/settings_flows.h"
#include "support/song_list_flows.h"
#include "support/ui_flows.h"
#include "support/widget_flows.h"

namespace mivo::test_support {
namespace {

// Lets the shared flows drive the real window backend. Input is only pushed onto SDL's queue here,
// so a flow has to call RunUntil before it can expect the game to have reacted.
class WindowDriver : public GameDriver {
public:
    explicit WindowDriver(const FlowSongAssets& assets)
        : m_host(std::make_unique<SdlHost>(HostOptions{assets.Dir(), assets.DataDir()})) {}

    bool Ok() const { return m_host->Ok(); }
    Engine& GetEngine() override { return m_host->GetEngine(); }
    // A push that SDL refuses fails the test right here, and not later as a wait for a reaction
    // that never comes.
    void KeyChange(Key key, bool down) override { EXPECT_TRUE(sdl_events::PushKey(key, down)); }
    void Focus(bool gained) override { EXPECT_TRUE(sdl_events::PushWindowFocus(gained)); }
    // Flows give positions in game coordinates while the event carries window ones. The conversion
    // is done anew for each event, so it follows a window that was resized in mid-song.
    void MouseChange(PointerPhase phase, Vec2 at) override {
        int x = 0, y = 0;
        m_host->GameToWindow(at, x, y);
        EXPECT_TRUE(sdl_events::PushMouse(phase, x, y));
    }
    void TypeText(const std::string& utf8) override { EXPECT_TRUE(sdl_events::PushText(utf8)); }
    bool SaveScreenshot(const std::string& path) override { return m_host->SaveScreenshot(path); }
    void Resize(int width, int height) override { m_host->ResizeWindow(width, height); }
    // Returns whether the condition was met, not merely that the run ended. The limit is in real
    // time: started at 10 s with maxSeconds 2, it gives up at 12 s, even while the game's own time
    // is frozen by a pause.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) override {
        const Time& time = GetEngine().GetTime();
        const double end = time.RealtimeSinceStartup() + maxSeconds;
        bool held = false;
        m_host->Run(-1, [&] {
            // Asked before the clock is looked at, so a condition that comes true in the very
            // frame the limit is reached still counts as met.
            held = done();
            return held || time.RealtimeSinceStartup() >= end;
        });
        return held;
    }

private:
    std::unique_ptr<SdlHost> m_host;
};

class WindowFlow : public testing::Test {
protected:
    void SetUp() override {
        // Statics and listeners are cleared before the driver exists, because building it already
        // starts an engine that may use them.
        ResetGameStatics(LogLevel::None);
        BackPressHandler::ClearListenersForTests();
        game = std::make_unique<WindowDriver>(assets);
        // A fatal failure in SetUp keeps the test body from running, so no flow ever gets a driver
        // without a window.
        ASSERT_TRUE(game->Ok()) << "no window: these tests run under xvfb-run";
    }
    void TearDown() override {
        // The game ends before the settings and seams it uses are taken away.
        game.reset();
        SettingManager::UseStore(nullptr);
        ClearGameSeams();
    }

    // Declared before the driver so that it outlives it: the host is given this object's asset and
    // data folders.
    FlowSongAssets assets;
    std::unique_ptr<WindowDriver> game;
};

// Each test gets a fresh host from SetUp and hands it to one flow, which holds the steps and the
// checks. A new flow needs only one more line here.
TEST_F(WindowFlow, CompleteThenNext) { FlowCompleteThenNext(*game); }
TEST_F(WindowFlow, CatsWearTheStoredCharacters) { FlowCatsWearTheStoredCharacters(*game); }
TEST_F(WindowFlow, CatsIdleBiteOnTheBeatAndCheer) { FlowCatsIdleBiteOnTheBeatAndCheer(*game); }
TEST_F(WindowFlow, CatsCryOnAMiss) { FlowCatsCryOnAMiss(*game); }
TEST_F(WindowFlow, FailThenReplay) { FlowFailThenReplay(*game); }
TEST_F(WindowFlow, MissThenContinue) { FlowMissThenContinue(*game); }
TEST_F(WindowFlow, FocusLossThenResume) { FlowFocusLossThenResume(*game); }
TEST_F(WindowFlow, BackKeyPausesAndQuits) { FlowBackKeyPausesAndQuits(*game); }
TEST_F(WindowFlow, PopupsAnsweredByTapAndKeys) { FlowPopupsAnsweredByTapAndKeys(*game); }
TEST_F(WindowFlow, UiGallery) { FlowUiGallery(*game); }
TEST_F(WindowFlow, SettingsByKeys) { FlowSettingsByKeys(*game); }
TEST_F(WindowFlow, WidgetGallery) { FlowWidgetGallery(*game); }
TEST_F(WindowFlow, AdsGallery) { FlowAdsGallery(*game); }
TEST_F(WindowFlow, RewardedAdFreezesTheSong) { FlowRewardedAdFreezesTheSong(*game); }
TEST_F(WindowFlow, SongChangeMidSong) { FlowSongChangeMidSong(*game); }
// The flow also gets the data folder, the same one the host was built with.
TEST_F(WindowFlow, AnalyticsOfAPlayedSong) { FlowAnalyticsOfAPlayedSong(*game, assets.DataDir()); }
TEST_F(WindowFlow, RemoteValuesBeforeTheFirstSong) { FlowRemoteValuesBeforeTheFirstSong(*game); }
TEST_F(WindowFlow, RemoteValuesMidSongWaitForTheNextSong) { FlowRemoteValuesMidSongWaitForTheNextSong(*game); }
TEST_F(WindowFlow, ResizeMidSong) { FlowResizeMidSong(*game); }
TEST_F(WindowFlow, MissThenReviveByAd) { FlowMissThenReviveByAd(*game); }
TEST_F(WindowFlow, PauseThenResumeWithCount) { FlowPauseThenResumeWithCount(*game); }
TEST_F(WindowFlow, SongListPicksAnotherSongByKeys) { FlowSongListPicksAnotherSongByKeys(*game); }

}  // namespace
}  // namespace mivo::test_support
