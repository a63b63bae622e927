#pragma once
// Remote values as a player meets them, on either backend: the game fetches its
// document from a local server while the start-up screen shows, and the lives
// the operators set are the lives of the first song; a document that arrives in
// the middle of a song changes nothing of that song and gives the next one its
// values.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/setting_manager.h"
#include "core/startup_services.h"
#include "services/remote_config.h"
#include "support/game_driver.h"
#include "support/local_http_server.h"
#include "support/play_flows.h"
#include "support/result_flows.h"

namespace mivo::test_support {

inline constexpr const char* kRemoteLivesDocument = R"({"max_life": 1, "fs_capping_from_last_fs": 40})";

// Real time, bounded: the fetch's thread answers a local server in milliseconds.
inline void WaitForTheFetch() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RemoteConfig::Instance() && RemoteConfig::Instance()->Fetching() && std::chrono::steady_clock::now() < end) {
        std::this_thread::yield();
    }
}

inline void FlowRemoteValuesBeforeTheFirstSong(GameDriver& game) {
    test::LocalHttpServer server;
    server.Serve("/config.json", {.body = kRemoteLivesDocument});
    CommandLine options;
    options.remoteConfig = server.Url("/config.json");
    // The splash's 2 s are the time a fetch has before the first song. A headless
    // frame takes far less than its 1/60 s, so each frame waits for the fetch's
    // thread as a phone's 2 s would.
    game.StartGame(/*autoplay=*/true, options, 2.0);
    ASSERT_NE(StartupServices::Instance(), nullptr);
    StartupServices::Instance()->UseServicesCheck(std::make_unique<AtOnceServicesCheck>());
    ASSERT_TRUE(game.RunUntil(
        [] {
            WaitForTheFetch();
            return RemoteConfig::IsReady();
        },
        2.0));
    EXPECT_NE(game.GetEngine().Scenes().ActiveSceneName(), std::string(StatesManager::gameplayScene))
        << "the values are ready while the start-up screen shows";
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin + 2.0));
    EXPECT_EQ(server.RequestCount("/config.json"), 1u);
    EXPECT_EQ(game.Lives(), 1) << "the remote lives are the first song's";
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.Lives(), 1);
    EXPECT_GT(game.Score(), 0);
    ReleaseBoth(game);
}

inline void FlowRemoteValuesMidSongWaitForTheNextSong(GameDriver& game) {
    test::LocalHttpServer server;
    test::AnswerGate gate;
    server.ServeWith("/config.json", gate.Answer({.body = kRemoteLivesDocument}));
    CommandLine options;
    options.remoteConfig = server.Url("/config.json");
    game.StartGame(/*autoplay=*/true, options, 0);
    StartupServices::Instance()->UseServicesCheck(std::make_unique<AtOnceServicesCheck>());
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 1.0; }, kSongWithin));
    ASSERT_TRUE(server.WaitForRequest("/config.json")) << "the fetch reached the server";
    EXPECT_FALSE(RemoteConfig::IsReady()) << "the server still holds its answer";

    gate.Open();
    ASSERT_TRUE(game.RunUntil(
        [] {
            WaitForTheFetch();
            return RemoteConfig::IsReady();
        },
        1.0));
    EXPECT_EQ(game.State(), GameState::Playing);
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_LAST_FS), 40) << "the cappings apply at once";
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 3) << "the lives wait for the next song";
    EXPECT_EQ(game.Lives(), 3);

    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    EXPECT_EQ(game.Lives(), 3) << "the song ends with the lives it started with";
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.Lives(), 3);
    ReleaseBoth(game);
    ASSERT_NO_FATAL_FAILURE(GoOnToTheNextSong(game));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_EQ(game.Lives(), 1) << "the next song has the remote lives";
}

}  // namespace mivo::test_support
