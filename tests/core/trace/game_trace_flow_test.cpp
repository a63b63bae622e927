// The trace of the game flow, as `mivocats --trace` writes it: the state machine
// in the headless host on its virtual clock, and the song player's class-wide
// events raised as the player raises them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/gameplay_scene_tester_setting.h"
#include "core/game_system.h"
#include "core/game_trace.h"
#include "core/game_trace_listener.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "core/trace/trace_file.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "playback/mivo_song_player.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using test_support::ReadTrace;

// Runs the state machine in a headless host while a GameTraceListener turns state changes and song
// player events into trace lines, which ReadTrace parses back. SetUp registers "Main" without
// loading it, so a test can first open the trace and create the listener; a listener made later
// would miss the change from Loading to Home. PlayToActionPhase then drives the scene, and the
// trace is closed before it is read. Settings, state machine and trace are process-wide, so they
// are reset around each test.
class GameTraceFlow : public testing::Test {
protected:
    void SetUp() override {
        SettingManager::ResetDefaultsForTests();
        GameSystem::ResetForTests();
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, folder.File("data")});
        SettingManager::UseStore(&host->Store());
        host->GetEngine().Scenes().Register("Main", [](World& world) {
            // Main can be loaded while a state machine is still alive, so one is created only when
            // no instance exists.
            if (!StatesManager::Instance()) world.CreateObject("StatesManager").AddComponent<StatesManager>();
            world.CreateObject("SyncBar").SetTag("SyncBar");
            world.CreateObject("Tuning").AddComponent<GameplaySceneTesterSetting>();
        });
    }
    void TearDown() override {
        // The listener and the trace end before the host, so nothing that happens during the
        // host's teardown can add a line.
        listener.reset();
        GameTrace::Close();
        host.reset();
        SettingManager::UseStore(nullptr);
    }
    // Loads "Main" and runs past the half second from Home to ActionPhase.
    void PlayToActionPhase() {
        host->GetEngine().Scenes().LoadScene("Main");
        host->StepFrame();
        // The target is a point on the host's clock, not a duration, so this needs a fresh host.
        // One 1/60 s frame plus the 0.5 s hold ends near 0.517, inside 0.6.
        host->RunUntil(0.6);
        ASSERT_EQ(StatesManager::Instance()->GAMESTATE(), GameState::ActionPhase);
    }

    test_support::TempFolder folder;
    const std::string path = folder.File("run.jsonl");
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<GameTraceListener> listener;
};

TEST_F(GameTraceFlow, LoadingMainTracesLoadingToHomeToActionPhaseOnTheEngineClock) {
    ASSERT_TRUE(GameTrace::Open(path));
    listener = std::make_unique<GameTraceListener>();
    PlayToActionPhase();
    StatesManager::Instance()->StartPlaying();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Home", "Loading"}, {"ActionPhase", "Home"}, {"Playing", "ActionPhase"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["event"], "state");
        EXPECT_EQ(events[i]["state"], expected[i].first);
        EXPECT_EQ(events[i]["from"], expected[i].second);
        EXPECT_FALSE(events[i].contains("clock")) << "no song player lives here";
        ASSERT_TRUE(events[i].contains("frame") && events[i].contains("time"));
    }
    // Home holds for 0.5 s of real time before ActionPhase.
    const double homeSeconds = events[1]["time"].get<double>() - events[0]["time"].get<double>();
    // A change can only land on a frame, so the hold may run up to one 60 Hz frame long: 0.5167
    // passes, two frames late at 0.5333 fails. The 1e-9 absorbs rounding.
    EXPECT_NEAR(homeSeconds, StatesManager::timeFromHomeToActionPhase, 1.0 / 60 + 1e-9);
    EXPECT_GT(events[1]["frame"].get<std::int64_t>(), events[0]["frame"].get<std::int64_t>());
}

TEST_F(GameTraceFlow, SongPlayerEventsEachGiveOneLine) {
    ASSERT_TRUE(GameTrace::Open(path));
    listener = std::make_unique<GameTraceListener>();
    // The events are class-wide, so they can be raised with no player in any scene.
    Mivo_SongPlayer::OnRewindStarted.Raise(1.0f, 41.3f);
    Mivo_SongPlayer::OnSongCheckPoint.Raise(30);
    Mivo_SongPlayer::OnSongEnd.Raise();
    GameTrace::Close();

    const auto events = ReadTrace(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "rewind");
    EXPECT_EQ(events[0]["duration"].get<double>(), 1.0);
    // Compared as text, because 41.3f widened to double is about 41.2999992 and would print that
    // way.
    EXPECT_EQ(events[0]["position"].dump(), "41.3");
    EXPECT_EQ(events[1]["event"], "checkpoint");
    EXPECT_EQ(events[1]["seconds"].get<int>(), 30);
    EXPECT_EQ(events[2]["event"], "song_end");
}

TEST_F(GameTraceFlow, AListenerWithTheTraceOffWritesNothingAnywhere) {
    listener = std::make_unique<GameTraceListener>();
    PlayToActionPhase();
    Mivo_SongPlayer::OnSongCheckPoint.Raise(15);
    // The host's data folder is the one entry allowed here, so a trace under any other name in the
    // folder fails too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "data") << "unexpected file " << entry.path();
    }
}

TEST_F(GameTraceFlow, ADestroyedListenerStopsTracing) {
    ASSERT_TRUE(GameTrace::Open(path));
    listener = std::make_unique<GameTraceListener>();
    // The trace stays open while the states change, so an empty file shows that the destroyed
    // listener no longer hears them.
    listener.reset();
    PlayToActionPhase();
    GameTrace::Close();
    EXPECT_TRUE(ReadTrace(path).empty());
}

}  // namespace
}  // namespace mivo
