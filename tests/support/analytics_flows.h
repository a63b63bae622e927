#pragma once
// The analytics file as a played song leaves it, on both backends: the events
// of the song in the order the player lived them, each one line, with what the
// player saw (the song, the score) in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/analytics/analytics_json.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/json_lines_file_sink.h"
#include "support/ads_flows.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/play_flows.h"
#include "support/result_flows.h"

namespace mivo::test_support {

// Every event in the data folder's analytics file, once the sink wrote all it took.
inline std::vector<AnalyticsEvent> AnalyticsFileEvents(const std::string& dataDir) {
    std::vector<AnalyticsEvent> events;
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    JsonLinesFileSink* file = analytics ? analytics->FindSink<JsonLinesFileSink>() : nullptr;
    EXPECT_NE(file, nullptr) << "the game runs without its analytics file";
    if (!file) return events;
    file->Flush();
    std::ifstream in(std::filesystem::path(dataDir) / JsonLinesFileSink::kFileName);
    for (std::string line; std::getline(in, line);) {
        std::string problem;
        std::optional<AnalyticsEvent> event = EventFromJson(line, &problem);
        EXPECT_TRUE(event.has_value()) << "unreadable line: " << line << " (" << problem << ")";
        if (event) events.push_back(std::move(*event));
    }
    return events;
}

inline void FlowAnalyticsOfAPlayedSong(GameDriver& game, const std::string& dataDir) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    const int score = game.Score();
    ASSERT_GT(score, 0);
    ReleaseBoth(game);
    // On to the next song from the result window.
    ASSERT_NO_FATAL_FAILURE(GoOnToTheNextSong(game));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    // The song starts once its start delay is over.
    game.RunFor(SettingManager::GetFloat(SettingName::StartDelay) + 0.5);

    const std::vector<AnalyticsEvent> events = AnalyticsFileEvents(dataDir);
    // The start-up's two steps and the first interstitial's loading come when
    // the platform's check answers, which may be after the song started; the
    // song's own events come in its order.
    std::vector<std::string> songNames;
    std::vector<std::string> startUpNames;
    for (const AnalyticsEvent& event : events) {
        const bool startUp = event.name.starts_with("fn_loading_") || event.name.starts_with("fullads_request");
        (startUp ? startUpNames : songNames).push_back(event.name);
    }
    // Playing the next song unlocks it (it is free: nothing changes but the record).
    EXPECT_EQ(songNames, (std::vector<std::string>{"fn_song_ap", "song_ap", "song_start", "song_end", "song_result",
                                                   "song_unlock", "fn_song_unlock_1", "song_start"}));
    std::sort(startUpNames.begin(), startUpNames.end());
    EXPECT_EQ(startUpNames, (std::vector<std::string>{"fn_loading_end", "fn_loading_start", "fullads_request",
                                                      "fullads_request_success"}));
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i].sequence, events[i - 1].sequence + 1) << "one line per event, none lost or repeated";
        EXPECT_GE(events[i].realTime, events[i - 1].realTime);
    }
    bool nextSong = false;
    for (const AnalyticsEvent& event : events) {
        nextSong = nextSong || event.name == "song_unlock";
        if (!event.name.starts_with("song_")) continue;
        EXPECT_EQ(event.parameters.Text("song_ktn_id"), nextSong ? FlowSongAssets::kOtherSongId : FlowSongAssets::kSongId)
            << event.name;
    }
    const auto result = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "song_result"; });
    ASSERT_NE(result, events.end());
    EXPECT_EQ(result->parameters.Text("song_score"), std::to_string(score)) << "the score the player saw";
    EXPECT_EQ(result->parameters.Text("obstacle_type"), "default");
    const double played = std::stod(result->parameters.Text("song_playtime"));
    EXPECT_GT(played, FlowSongAssets::kLastNoteSeconds);
    EXPECT_LT(played, FlowSongAssets::kLastNoteSeconds + 6.0);
    EXPECT_EQ(events.back().parameters.Text("accumulated_count"), "2") << "the next song is the second start";
}

// A rewarded ad watched to its end on the gallery's Ads page: the ads
// manager's events and the paid impression reach the file, in order, with the
// reward and the revenue as a number.
inline void FlowAnalyticsOfAWatchedRewardedAd(GameDriver& game, const std::string& dataDir) {
    ASSERT_NO_FATAL_FAILURE(OpenAdsGallery(game));
    const std::size_t before = AnalyticsFileEvents(dataDir).size();
    ASSERT_TRUE(game.TapUi("Watch for a reward"));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Reward earned!"); }, 7.0));
    ASSERT_TRUE(game.TapUi("Continue"));

    std::vector<AnalyticsEvent> events = AnalyticsFileEvents(dataDir);
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
    // Only the ad's own: the state machine goes on with its rounds beside the gallery.
    std::erase_if(events, [](const AnalyticsEvent& e) {
        return !e.name.starts_with("videoads_") && !e.name.starts_with("ad_impression");
    });
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : events) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"videoads_show_ready", "videoads_show", "ad_impression",
                                               "ad_impression_rix", "videoads_finish"}));
    for (const AnalyticsEvent& event : events) {
        if (!event.name.starts_with("videoads_")) continue;
        EXPECT_FALSE(event.parameters.Text("reward").empty()) << event.name << " names the reward in hand";
        EXPECT_EQ(event.parameters.Text("mediation"), AdsEvents::MEDIATION_NETWORK);
    }
    const auto impression =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "ad_impression"; });
    ASSERT_NE(impression, events.end());
    const AnalyticsValue* value = impression->parameters.Find("value");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(std::holds_alternative<double>(*value)) << "revenue stays a number";
    EXPECT_EQ(impression->parameters.Text("ad_format"), "rewarded_video");
}

}  // namespace mivo::test_support
