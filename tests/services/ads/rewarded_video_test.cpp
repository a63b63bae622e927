// Rewarded videos: what the player is granted, when, and how often.
#include "ads_fixture.h"

namespace mivo::test_support {
namespace {

using Strings = std::vector<std::string>;

// What the provider does after the video opened, and what the game must see.
struct RewardScenario {
    // Becomes the test's suffix through the lambda at the end of the suite, so gtest needs it
    // unique and made of letters, digits or underscores.
    const char* name;
    // A step with any other spelling matches none of the three checks: it only lets a second and a
    // frame pass.
    std::vector<const char*> provider;  // "reward", "close", "click"
    int rewards;
    // Compared in full and in order. "reward" is noted by the test's own callback, the rest are
    // the ads events as they were raised.
    Strings events;
};

class RewardedVideo : public AdsTest, public testing::WithParamInterface<RewardScenario> {};

// Plays one scenario: starts the ads, opens a video, then feeds the provider's steps one per frame
// and compares both the number of grants and the exact order of events.
TEST_P(RewardedVideo, GrantsAtMostOnceAndOnlyWhenRewarded) {
    const RewardScenario& c = GetParam();
    ads->Initialize();
    Frame();
    Frame();
    script->Advance(100);
    // Drops what the start-up raised, so that the comparison at the end sees only what this video
    // caused.
    events.Take();
    int rewards = 0;
    // The callback writes into the same list as the ads events, which puts its place in the order
    // under test too: after VideoAdFinish, and before VideoAdClosed when the video is closed last.
    EXPECT_TRUE(ads->ShowRewardVideo(RewardType::song_unlock, [&] {
        ++rewards;
        events.Note("reward");
    }));
    EXPECT_EQ(script->lastPlacement, "song_unlock");
    Frame();
    // The copy into a std::string makes the comparisons below compare text; two const char* would
    // be compared as pointers. The frame after each step keeps a close and a later reward in
    // separate frames.
    for (const std::string step : c.provider) {
        script->Advance(1);
        if (step == "reward") script->Reward();
        if (step == "close") script->CloseVideo();
        if (step == "click") script->ClickVideo();
        Frame();
    }
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(events.Take(), c.events);
}

// "RewardedTwice" expects the second reward to add neither a VideoAdFinish nor a grant.
// "RewardedAfterClose" shows that closing does not forfeit the reward: the first one after the
// close still pays, the second does not.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, RewardedVideo,
    testing::Values(
        RewardScenario{"WatchedToTheEnd", {"reward", "close"}, 1,
                       {"VideoAdShowReady", "VideoAdShowSuccess", "VideoAdFinish", "reward", "VideoAdClosed"}},
        RewardScenario{"ClosedEarly", {"close"}, 0, {"VideoAdShowReady", "VideoAdShowSuccess", "VideoAdClosed"}},
        RewardScenario{"RewardedTwice", {"reward", "reward", "close"}, 1,
                       {"VideoAdShowReady", "VideoAdShowSuccess", "VideoAdFinish", "reward", "VideoAdClosed"}},
        RewardScenario{"RewardedAfterClose", {"close", "reward", "reward"}, 1,
                       {"VideoAdShowReady", "VideoAdShowSuccess", "VideoAdClosed", "VideoAdFinish", "reward"}},
        RewardScenario{"Clicked", {"click", "reward", "close"}, 1,
                       {"VideoAdShowReady", "VideoAdShowSuccess", "VideoAdClick", "VideoAdFinish", "reward",
                        "VideoAdClosed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only 5 of the default 10 seconds have passed since the reward, so the interstitial is skipped.
// Its finish callback must run all the same, and before ShowInterstitial returns, since no frame
// runs in between; a caller that waits for it would otherwise hang.
TEST_F(AdsTest, ARewardFiveSecondsBeforeTheResultSuppressesTheInterstitial) {
    ASSERT_NO_FATAL_FAILURE(StartWithInterstitialLoaded());
    ads->ShowRewardVideo(RewardType::revive, {});
    Frame();
    script->Reward();
    script->CloseVideo();
    Frame();
    Pass(5);
    int finished = 0;
    ads->ShowInterstitial({}, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(script->interstitialShowCalls, 0);
    EXPECT_TRUE(log.Contains("Skip Interstitial due to timeFromLastRw = 5/10"));
}

// The two seconds between opening and closing tell the two moments apart: the last impression must
// equal the time of the close, not that of the show, even though no reward was granted.
TEST_F(AdsTest, AVideoClosedWithoutRewardRestartsTheCappingClock) {
    ASSERT_NO_FATAL_FAILURE(StartWithInterstitialLoaded());
    ads->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "closed early: no reward"; });
    Pass(2);
    script->CloseVideo();
    Frame();
    EXPECT_DOUBLE_EQ(ads->LastRewardVideoImpression(), script->now);
}

// With the setting on, each request returns true and runs its callback inside the call. No frame
// runs before the count is checked, the provider is never asked to show, and no ads event is
// raised.
TEST_F(AdsTest, RemoveAdsGrantsEveryRewardAtOnceWithoutAVideo) {
    SettingManager::SetBool(SettingName::RemoveAds, true);
    ads->Initialize();
    Frame();
    events.Take();
    int rewards = 0;
    for (RewardType type : {RewardType::revive, RewardType::song_unlock, RewardType::character_unlock}) {
        EXPECT_TRUE(ads->ShowRewardVideo(type, [&] { ++rewards; }));
    }
    EXPECT_EQ(rewards, 3);
    EXPECT_EQ(script->rewardedShowCalls, 0);
    EXPECT_TRUE(events.Take().empty());
}

// The first request starts a load; the second finds it still pending and only reports
// VideoAdShowNotReady, so two requests make one load call. Once the slow answer has come after 10
// seconds, the loading flag is clear and a third request makes the second load call.
TEST_F(AdsTest, WithNoVideoOnlyTheFirstRequestAsksForAReloadAndNoRewardEverRuns) {
    script->rewardedAvailable = false;
    script->delaySeconds = 10;  // the reload's answer is slow
    ads->Initialize();
    Pass(10);
    events.Take();
    for (int request = 0; request < 2; ++request) {
        EXPECT_FALSE(ads->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "no video, no reward"; }));
    }
    EXPECT_EQ(events.Take(), (Strings{"VideoAdShowNotReady", "VideoAdShowNotReady"}));
    EXPECT_EQ(script->rewardedLoadCalls, 1);
    EXPECT_TRUE(log.Contains("RewardedVideo is not available: Start Reloading"));
    EXPECT_TRUE(log.Contains("RewardedVideo is not available: Still waiting for reloaded"));
    Pass(10);  // unavailable, at last: the next request may ask again
    EXPECT_FALSE(ads->RewardVideoIsLoading());
    ads->ShowRewardVideo(RewardType::revive, {});
    EXPECT_EQ(script->rewardedLoadCalls, 2);
}

// A request made before Initialize must not leave the manager believing that a load is pending. If
// it did, the request after Initialize would only wait, and the load count would stay at 0 instead
// of reaching 1.
TEST_F(AdsTest, BeforeTheAdsStartNoVideoIsOfferedAndTheFirstRequestAfterAsksForOne) {
    script->rewardedAvailable = false;
    for (int request = 0; request < 2; ++request) {
        EXPECT_FALSE(ads->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "no ads yet"; }));
    }
    EXPECT_EQ(events.Take(), (Strings{"VideoAdShowNotReady", "VideoAdShowNotReady"}));
    EXPECT_EQ(script->rewardedLoadCalls, 0);
    EXPECT_FALSE(ads->RewardVideoIsLoading()) << "no request went out, so none is awaited";
    ads->Initialize();
    Frame();
    EXPECT_FALSE(ads->ShowRewardVideo(RewardType::revive, {}));
    EXPECT_EQ(script->rewardedLoadCalls, 1);
}

// The subscriber reads CurrentReward from inside the event, so ShowRewardVideo has to store the
// type before it raises VideoAdShowNotReady. Stored later, the second request would still show
// character_unlock, the type of the one before.
TEST_F(AdsTest, TheRewardTypeIsKnownBeforeTheAvailabilityCheck) {
    script->rewardedAvailable = false;
    ads->Initialize();
    Frame();
    std::vector<RewardType> seen;
    // Declared after `seen`, which its callback writes to, so it is destroyed before it.
    const Subscription notReady = AdsEvents::VideoAdShowNotReady.Subscribe([&] { seen.push_back(ads->CurrentReward()); });
    for (RewardType type : {RewardType::character_unlock, RewardType::song_unlock}) ads->ShowRewardVideo(type, {});
    EXPECT_EQ(seen, (std::vector<RewardType>{RewardType::character_unlock, RewardType::song_unlock}));
}

// ShowRewardVideo returns true even here, as the failure is only reported afterwards. The failed
// show must also let go of its callback: the stray reward that follows may not run it, and the
// second show runs its own callback just once.
TEST_F(AdsTest, AFailedVideoShowGrantsNothingLaterAndTheNextShowCanGo) {
    ads->Initialize();
    Frame();
    script->rewardedShowFails = true;
    EXPECT_TRUE(ads->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "the show failed"; }));
    Frame();
    // Only the last event is compared, because the events since the start were not taken out of
    // the list.
    EXPECT_EQ(events.Take().back(), "VideoAdShowFailed");
    script->Reward();  // a confused provider
    Frame();
    script->rewardedShowFails = false;
    int rewards = 0;
    EXPECT_TRUE(ads->ShowRewardVideo(RewardType::revive, [&] { ++rewards; }));
    Frame();
    script->Reward();
    Frame();
    EXPECT_EQ(rewards, 1);
}

// Both impressions are raised before a single frame and must arrive in that order. One with no
// revenue is still passed on as 0, not dropped. Exact comparison works because the numbers are
// handed through without arithmetic.
TEST_F(AdsTest, ImpressionsReachTheGameWithTheirRevenueAsANumber) {
    ads->Initialize();
    Frame();
    std::vector<double> revenues;
    const Subscription seen = AdsEvents::OnImpression.Subscribe([&](const AdImpression& i) { revenues.push_back(i.revenue); });
    script->Impression(0.0125);
    script->Impression(0);
    Frame();
    EXPECT_EQ(revenues, (std::vector<double>{0.0125, 0}));
}

}  // namespace
}  // namespace mivo::test_support
