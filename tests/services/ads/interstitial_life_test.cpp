// An interstitial's life: loaded at start, shown after a song, closed, loaded
// again; and every way it goes wrong.
#include "ads_fixture.h"

namespace mivo::test_support {
namespace {

using Interstitial = AdsTest;
using Strings = std::vector<std::string>;

// Takes interstitials through AdsManager from load to show to close, and through refusals, failed
// loads, failed shows and late callbacks. The script decides how the provider answers, Frame()
// delivers those answers, and Pass() also moves the fake clock that the cappings and retry waits
// are measured on. The recorded events and the script's call counters together show what happened
// and in which order. A refused show runs the finish action at once, a closed one runs it when the
// close arrives, and a failed one does not run it.
TEST_F(Interstitial, LoadsOnceTheProviderIsReadyThenShowsAndLoadsTheNextAfterTheFinishAction) {
    ads->Initialize();
    EXPECT_FALSE(ads->IsInitialized()) << "the provider's answer comes on the next frame";
    Frame();
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(script->interstitialLoadCalls, 1);
    Frame();
    EXPECT_EQ(events.Take(), (Strings{"FsAdRequest", "FsAdRequestSuccess"}));

    script->Advance(60);
    songPlayed = 60;
    ads->ShowInterstitial([&] { events.Note("onStart"); }, [&] {
        events.Note("onFinished");
        // Still 1 here because only the load at start has gone out; the count reaches 2 once this
        // action has returned.
        EXPECT_EQ(script->interstitialLoadCalls, 1) << "the next interstitial is asked for after the finish action";
    });
    Frame();
    script->ClickInterstitial();
    Frame();
    script->Advance(4);
    script->CloseInterstitial();
    Frame();
    EXPECT_EQ(events.Take(), (Strings{"FsAdShowReady", "FsAdShowSuccess", "onStart", "FsAdClick", "FsAdFinish",
                                      "onFinished", "FsAdRequest"}));
    EXPECT_EQ(script->interstitialLoadCalls, 2);
    // The ad was shown at 60 and closed 4 seconds later, so 64 is recorded rather than the time of
    // the show.
    EXPECT_DOUBLE_EQ(ads->LastInterstitialImpression(), 64) << "the capping clock starts when it closed";
}

// One reason for a refusal, with the state that causes it and the events the refused call may
// raise.
struct RefusedCase {
    const char* name;
    bool loaded;
    bool removeAds;
    float songPlayed;
    Strings events;
};

class InterstitialRefused : public AdsTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(InterstitialRefused, TheFinishActionRunsAtOnceSoTheResultScreenNeverWaits) {
    const RefusedCase& c = GetParam();
    if (!c.loaded) script->interstitialLoads = {ScriptedAdProvider::Load::NoFill};
    ads->Initialize();
    Frame();
    Frame();
    script->Advance(60);
    // Set after the load, so in the RemoveAds case an interstitial is ready and it is the show
    // itself that gets refused.
    SettingManager::SetBool(SettingName::RemoveAds, c.removeAds);
    songPlayed = c.songPlayed;
    events.Take();
    int finished = 0;
    ads->ShowInterstitial([&] { events.Note("onStart"); }, [&] { ++finished; });
    // No frame has run since the call, so the finish action must have run inside
    // ShowInterstitial().
    EXPECT_EQ(finished, 1);
    // Only a missing ad raises FsAdShowNotReady; refusals by capping or RemoveAds raise no event.
    EXPECT_EQ(events.Take(), c.events);
    EXPECT_EQ(script->interstitialShowCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialRefused,
                         testing::Values(RefusedCase{"NotLoaded", false, false, 60, {"FsAdShowNotReady"}},
                                         RefusedCase{"CappedBySongStart", true, false, 3, {}},
                                         RefusedCase{"RemoveAds", true, true, 60, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interstitial, RemoveAdsPlayersLoadNone) {
    SettingManager::SetBool(SettingName::RemoveAds, true);
    ads->Initialize();
    // The long steps give a delayed or repeated load time to show up if one had been scheduled.
    for (int i = 0; i < 3; ++i) Pass(200);
    EXPECT_EQ(script->interstitialLoadCalls, 0);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_TRUE(log.Contains("Skip LoadInterstitial due to RemoveAds"));
}

TEST_F(Interstitial, AFailedLoadIsTriedAgainWithAGrowingWait) {
    using Load = ScriptedAdProvider::Load;
    // The outcomes are used up in order, one per load, so the fourth load is the first to succeed.
    script->interstitialLoads = {Load::Fail, Load::NoFill, Load::Fail, Load::Fill};
    ads->Initialize();
    Frame();  // initialised, first load sent
    Frame();  // it failed
    EXPECT_EQ(events.Take(), (Strings{"FsAdRequest", "FsAdRequestFailed"}));
    // Each wait is twice the one before; nothing is asked for before it is over.
    double wait = RetryBackoff::kFirstSeconds;
    // Starts at 2 because the first load has already failed. The waits are one, two and four times
    // kFirstSeconds.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        Pass(wait - 0.5);
        EXPECT_EQ(script->interstitialLoadCalls, attempt - 1) << "attempt " << attempt << " came early";
        Pass(0.5);
        // The frame inside Pass() sends the load and this one delivers its result, which for a
        // failure starts the next wait.
        Frame();
        EXPECT_EQ(script->interstitialLoadCalls, attempt) << "attempt " << attempt;
        wait *= 2;
    }
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_EQ(ads->InterstitialFailuresInARow(), 0) << "a load that worked starts the waits again";
    EXPECT_FALSE(ads->InterstitialRetryAt().has_value());
}

TEST_F(Interstitial, AFailedShowRunsNeitherActionAndLoadsAFreshOneAfterTheWait) {
    // A fatal failure in the helper only leaves the helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(StartWithInterstitialLoaded());
    script->interstitialShowFails = true;
    int actions = 0;
    ads->ShowInterstitial([&] { ++actions; }, [&] { ++actions; });
    Frame();
    EXPECT_EQ(events.Take(), (Strings{"FsAdShowReady", "FsAdShowFailed"}));
    // This differs from a refused show, where the finish action runs at once.
    EXPECT_EQ(actions, 0);
    ASSERT_TRUE(ads->InterstitialRetryAt().has_value());
    Pass(RetryBackoff::kFirstSeconds);
    Frame();
    EXPECT_EQ(script->interstitialLoadCalls, 2);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
}

TEST_F(Interstitial, ACloseLateBySecondsFinishesThenAndTheCappingCountsFromIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithInterstitialLoaded());
    // Set after the load, so only callbacks from the show onwards come 3 seconds late.
    script->delaySeconds = 3;
    int finished = 0;
    ads->ShowInterstitial({}, [&] { ++finished; });
    Pass(3);  // opened, late
    script->CloseInterstitial();
    // The close was sent 3 seconds after the show and is due 3 seconds later. This step leaves 2
    // of them, which the next Pass() uses up.
    Pass(1);
    EXPECT_EQ(finished, 0) << "not closed yet as far as the game knows";
    Pass(2);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(ads->LastInterstitialImpression(), script->now);
    // A close nobody asked for (a provider repeating itself) changes nothing.
    script->CloseInterstitial();
    // Waits out the same delay, so the stray close has really arrived before the count is checked.
    Pass(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("InterstitialAdClosedEvent without a shown interstitial"));
}

}  // namespace
}  // namespace mivo::test_support
