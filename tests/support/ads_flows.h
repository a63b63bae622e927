#pragma once
// Our own ads as a player meets them, on both backends: the gallery's Ads page
// (a rewarded ad watched to its end, one skipped, an interstitial that cannot be
// closed before its close button shows) and a rewarded ad over a running song,
// which stands still until the ad has gone.
#include <gtest/gtest.h>

#include "app/ads_gallery_scene.h"
#include "services/ads/ads_manager.h"
#include "services/ads/house_ad_card.h"
#include "support/game_driver.h"
#include "support/play_flows.h"

namespace mivo::test_support {

inline bool AdShowing(GameDriver& game) { return game.UiTextVisible("Ad"); }

inline void OpenAdsGallery(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilAnswered([] { return AdsManager::Instance() && AdsManager::Instance()->IsInitialized(); }, 10.0))
        << "the splash starts the ads";
    RegisterAdsGalleryScene(game.GetEngine());
    game.GetEngine().Scenes().LoadScene(kAdsGallerySceneName);
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Rewards granted: 0"); }, 5.0));
}

inline void FlowAdsGallery(GameDriver& game) {
    ASSERT_NO_FATAL_FAILURE(OpenAdsGallery(game));

    // Watched to the end: the countdown runs on real time (the game's is frozen
    // here), the reward comes when it ends, once, and Continue closes.
    ASSERT_TRUE(game.TapUi("Watch for a reward"));
    EXPECT_TRUE(game.UiTextVisible("Reward in 5"));
    game.RunFor(2.0);
    EXPECT_TRUE(game.UiTextVisible("Reward in 3"));
    EXPECT_FALSE(game.UiTextVisible("Continue")) << "nothing to collect before the countdown ends";
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Reward earned!"); }, 4.0));
    ASSERT_TRUE(game.TapUi("Continue"));
    EXPECT_FALSE(AdShowing(game));
    EXPECT_TRUE(game.UiTextVisible("Rewards granted: 1"));

    // Skipped: by its button, and by the back key; neither pays.
    ASSERT_TRUE(game.TapUi("Watch for a reward"));
    game.RunFor(1.0);
    ASSERT_TRUE(game.TapUi("Skip"));
    ASSERT_TRUE(game.TapUi("Watch for a reward"));
    game.RunFor(1.0);
    game.PressBack();
    EXPECT_FALSE(AdShowing(game));
    game.RunFor(0.2);
    EXPECT_TRUE(game.UiTextVisible("Rewards granted: 1"));
    EXPECT_TRUE(game.UiTextVisible("Video closed"));

    // The interstitial: no way out for 3 s, then its close button (and Enter).
    ASSERT_TRUE(game.TapUi("Show interstitial"));
    EXPECT_TRUE(game.UiTextVisible("Interstitial showing"));
    EXPECT_TRUE(game.UiTextVisible("Close in 3"));
    game.RunFor(1.0);
    game.PressBack();
    EXPECT_TRUE(AdShowing(game)) << "the back key does not close it before its button shows";
    EXPECT_FALSE(game.UiTextVisible("Close"));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Close"); }, 3.0));
    game.PressKey(Key::Enter);
    EXPECT_FALSE(AdShowing(game));
    EXPECT_TRUE(game.UiTextVisible("Interstitial finished"));
}

inline void FlowRewardedAdFreezesTheSong(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 1.0; }, kStartWithin));
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(game.RunUntilAnswered([&] { return ads->IsInitialized(); }, 10.0));
    int rewards = 0;
    ASSERT_TRUE(ads->ShowRewardVideo(RewardType::revive, [&] { ++rewards; }));
    game.RunFor(0.2);
    ASSERT_TRUE(game.UiTextVisible("Reward in 5"));
    const double frozenAt = game.SongClock();
    game.RunFor(2.0);
    EXPECT_NEAR(game.SongClock(), frozenAt, 0.05) << "the song stands still under the ad";
    EXPECT_EQ(game.State(), GameState::Playing);
    ASSERT_TRUE(game.RunUntil([&] { return rewards == 1 && game.UiTextVisible("Continue"); }, 4.0));
    // The pad this time: A closes it as Enter does, with no focus shown first.
    game.PressKey(Key::PadA);
    EXPECT_FALSE(AdShowing(game));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > frozenAt + 0.5; }, 3.0))
        << "the song goes on once the ad has gone";
    EXPECT_EQ(rewards, 1);
}

}  // namespace mivo::test_support
