// Our own provider where it cannot draw: it says so through the failure
// callbacks, and the manager carries on.
#include "ads_fixture.h"
#include "services/ads/house_ad_card.h"
#include "services/ads/house_ad_provider.h"

namespace mivo::test_support {
namespace {

// Runs the real HouseAdProvider in the fixture's engine, where it finds no screen to draw on, and
// follows how the manager handles that. The constructor swaps the fixture's manager for one that
// uses this provider but keeps the script's clock. Tests must go through house, because the
// inherited ads pointer refers to a destroyed object.
class HouseAdsWithoutScreen : public AdsTest {
protected:
    HouseAdsWithoutScreen() {
        // This test's manager takes the place of the fixture's.
        engine->GetWorld().Destroy(ads->GetGameObject());
        // A manager added while another is the instance stays idle, so the old one has to be gone
        // before the next is created.
        Frame();
        GameObject& object = engine->GetWorld().CreateObject("HouseAds");
        house = &object.AddComponent<AdsManager>();
        house->clock = [script = script] { return script->now; };
        house->songPlayedSeconds = [] { return 60.0f; };
        house->UseProvider(std::make_unique<HouseAdProvider>(*engine));
    }
    AdsManager* house = nullptr;
};

TEST_F(HouseAdsWithoutScreen, ItFillsInterstitialsButTheirShowFailsAndNoVideoIsOffered) {
    ASSERT_EQ(AdsManager::Instance(), house);
    house->Initialize();
    Frame();
    Frame();
    ASSERT_TRUE(house->IsInterstitialLoaded()) << "our cards need no network";
    events.Take();
    // Together with the 60 seconds of song set above, this clears the time cappings, so the show
    // reaches the provider and fails there.
    script->Advance(60);
    int finished = 0;
    house->ShowInterstitial({}, [&] { ++finished; });
    Frame();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"FsAdShowReady", "FsAdShowFailed"}));
    EXPECT_EQ(finished, 0) << "a failed show runs no finish action";
    EXPECT_TRUE(house->InterstitialRetryAt().has_value());
    EXPECT_TRUE(log.Contains("no screen to show it on"));

    // Unlike the interstitial, a video is turned down in the call itself, which returns false.
    EXPECT_FALSE(house->ShowRewardVideo(RewardType::revive, [] { ADD_FAILURE() << "no video without a screen"; }));
    Frame();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"VideoAdShowNotReady"}));
    EXPECT_TRUE(log.Contains("RewardedVideoOnAdUnavailable"));
}

}  // namespace
}  // namespace mivo::test_support
