// The flows of play in the headless host: keys and focus changes through its
// script, on its virtual clock. The same flows run in the window under Xvfb
// (tests/window).
#include <gtest/gtest.h>

#include <memory>

#include "core/back_press_handler.h"
#include "platform/headless/headless_host.h"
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

// Adapts the headless host to the driver interface the shared flows are written against. Input
// methods turn each call into one scripted event, and RunUntil moves the virtual clock frame by
// frame, so a wait in a flow is measured in game time and does not depend on how fast the machine
// runs.
class HeadlessDriver : public GameDriver {
public:
    // The assets are only read here for their two folders; the driver keeps no reference to them.
    explicit HeadlessDriver(const FlowSongAssets& assets)
        : m_host(std::make_unique<HeadlessHost>(HostOptions{assets.Dir(), assets.DataDir()})) {}
    ~HeadlessDriver() override { m_host.reset(); }

    Engine& GetEngine() override { return m_host->GetEngine(); }
    // Stamped with the present virtual time, so the event is due at once. A press and its release
    // are separate calls, and a flow that wants the key held for a while has to run frames between
    // them.
    void KeyChange(Key key, bool down) override {
        m_host->Script({ScriptedInput::KeyChange(m_host->VirtualTime(), key, down)});
    }
    void Focus(bool gained) override { m_host->Script({ScriptedInput::Focus(m_host->VirtualTime(), gained)}); }
    // Any phase other than Down or Up is sent as a move. Every event carries the same mouse
    // pointer id, so a press, its drag and its release belong to one pointer.
    void MouseChange(PointerPhase phase, Vec2 at) override {
        const auto kind = phase == PointerPhase::Down ? ScriptedInput::Kind::PointerDown
                          : phase == PointerPhase::Up ? ScriptedInput::Kind::PointerUp
                                                      : ScriptedInput::Kind::PointerMove;
        m_host->Script({ScriptedInput::Pointer(m_host->VirtualTime(), kind, Input::kMousePointerId, at)});
    }
    void TypeText(const std::string& utf8) override {
        m_host->Script({ScriptedInput::Typed(m_host->VirtualTime(), utf8)});
    }
    bool SaveScreenshot(const std::string& path) override { return m_host->SaveScreenshot(path); }
    void Resize(int width, int height) override { m_host->Resize(width, height); }
    // The condition is asked only after a frame has run: one that already holds still costs a
    // frame, and a limit of zero or less returns false without asking it. The limit is tested
    // before each step, so the last frame may overrun it: with frames of 1/60 s and a limit of
    // 0.04 s, three frames run and end at 0.05 s.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) override {
        const double end = m_host->VirtualTime() + maxSeconds;
        while (m_host->VirtualTime() < end) {
            m_host->StepFrame();
            if (done()) return true;
        }
        return false;
    }

private:
    std::unique_ptr<HeadlessHost> m_host;
};

class HeadlessFlow : public testing::Test {
protected:
    // Statics outlive a single test in the same process, so they and the back-key listeners are
    // cleared before the host exists; clearing later could wipe what the new game had set up.
    void SetUp() override {
        ResetGameStatics(LogLevel::None);
        BackPressHandler::ClearListenersForTests();
        game = std::make_unique<HeadlessDriver>(assets);
    }
    // The game goes first, while the settings store and the seams it may use during shutdown are
    // still in place. GoogleTest also runs this after a failed assertion in the test body.
    void TearDown() override {
        game.reset();
        SettingManager::UseStore(nullptr);
        ClearGameSeams();
    }

    // Declared before the driver, so the folders are destroyed after it. GoogleTest builds a new
    // fixture for each test, which gives each flow its own assets object.
    FlowSongAssets assets;
    std::unique_ptr<HeadlessDriver> game;
};

TEST_F(HeadlessFlow, CompleteThenNext) { FlowCompleteThenNext(*game); }
TEST_F(HeadlessFlow, CatsWearTheStoredCharacters) { FlowCatsWearTheStoredCharacters(*game); }
TEST_F(HeadlessFlow, CatsIdleBiteOnTheBeatAndCheer) { FlowCatsIdleBiteOnTheBeatAndCheer(*game); }
TEST_F(HeadlessFlow, CatsCryOnAMiss) { FlowCatsCryOnAMiss(*game); }
TEST_F(HeadlessFlow, FailThenReplay) { FlowFailThenReplay(*game); }
TEST_F(HeadlessFlow, MissThenContinue) { FlowMissThenContinue(*game); }
TEST_F(HeadlessFlow, FocusLossThenResume) { FlowFocusLossThenResume(*game); }
TEST_F(HeadlessFlow, BackKeyPausesAndQuits) { FlowBackKeyPausesAndQuits(*game); }
TEST_F(HeadlessFlow, PopupsAnsweredByTapAndKeys) { FlowPopupsAnsweredByTapAndKeys(*game); }
TEST_F(HeadlessFlow, UiGallery) { FlowUiGallery(*game); }
TEST_F(HeadlessFlow, SettingsByKeys) { FlowSettingsByKeys(*game); }
TEST_F(HeadlessFlow, WidgetGallery) { FlowWidgetGallery(*game); }
TEST_F(HeadlessFlow, AdsGallery) { FlowAdsGallery(*game); }
TEST_F(HeadlessFlow, RewardedAdFreezesTheSong) { FlowRewardedAdFreezesTheSong(*game); }
TEST_F(HeadlessFlow, SongChangeMidSong) { FlowSongChangeMidSong(*game); }
// The analytics flows also get the data folder, the same one handed to the host.
TEST_F(HeadlessFlow, AnalyticsOfAPlayedSong) { FlowAnalyticsOfAPlayedSong(*game, assets.DataDir()); }
TEST_F(HeadlessFlow, AnalyticsOfAWatchedRewardedAd) { FlowAnalyticsOfAWatchedRewardedAd(*game, assets.DataDir()); }
TEST_F(HeadlessFlow, RemoteValuesBeforeTheFirstSong) { FlowRemoteValuesBeforeTheFirstSong(*game); }
TEST_F(HeadlessFlow, RemoteValuesMidSongWaitForTheNextSong) { FlowRemoteValuesMidSongWaitForTheNextSong(*game); }
TEST_F(HeadlessFlow, ResizeMidSong) { FlowResizeMidSong(*game); }
TEST_F(HeadlessFlow, MissThenReviveByAd) { FlowMissThenReviveByAd(*game); }
TEST_F(HeadlessFlow, PauseThenResumeWithCount) { FlowPauseThenResumeWithCount(*game); }
TEST_F(HeadlessFlow, SongListPicksAnotherSongByKeys) { FlowSongListPicksAnotherSongByKeys(*game); }

}  // namespace
}  // namespace mivo::test_support
