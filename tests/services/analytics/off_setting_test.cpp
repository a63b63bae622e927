// The player's Analytics setting off: nothing is counted, written or sent, and
// funnel steps stay unsent for the day it is turned on again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/song_manager.h"
#include "services/analytics/analytics_fixture.h"

namespace mivo::test_support {
namespace {

using Names = std::vector<std::string>;

// Each test starts with the service initialized and a song set, turns the Analytics setting off,
// and checks what is left of events, counters and funnel marks. MakeEveryKindOfEvent calls the
// manager directly and also raises two of the game's global events, so both routes into analytics
// face the same checks.
class AnalyticsOff : public AnalyticsTest {
protected:
    AnalyticsOff() {
        analytics->Initialize();
        analytics->SetSongInfo(MakeSong("kitten_waltz"));
    }
    // Every way an event is made.
    void MakeEveryKindOfEvent() {
        analytics->SongStart();
        analytics->SongResult();
        analytics->SongFail();
        analytics->SongAp();
        analytics->OnSongCheckPoint(15);
        analytics->SendFnEvent(FnEvent::fn_loading_start);
        analytics->SendFnSongEvent(FnEvent::fn_song_unlock_1, nullptr);
        analytics->LogAdEvent(AdsEvent::fullads_show, true, false);
        analytics->OnImpression(AdImpression{"interstitial", "", "mivo_house", 0.01});
        analytics->OnCharacterTap("LEFT");
        analytics->SendFeedback(5, "purrfect");
        AdsEvents::FsAdRequest.Raise();
        SongManager::OnSongUnlocked.Raise(MakeSong("other"));
    }
    // Looks in the store itself, since a counter could grow without an event ever reaching a sink.
    std::size_t CounterKeys() const {
        std::size_t count = 0;
        for (const std::string& key : store->Keys()) count += key.starts_with("eventCount.") ? 1 : 0;
        return count;
    }
};

TEST_F(AnalyticsOff, NothingIsCountedSentOrMarked) {
    SettingManager::SetBool(SettingName::Analytics, false);
    MakeEveryKindOfEvent();
    EXPECT_EQ(TakeNames(), Names{});
    EXPECT_EQ(CounterKeys(), 0u);
    EXPECT_FALSE(analytics->IsFnEventSent(FnEvent::fn_loading_start));
}

TEST_F(AnalyticsOff, TurningItOffDropsWhatTheSinksStillHold) {
    Frame();
    // The baseline shows that the later discards come from the switch and not from starting up.
    EXPECT_EQ(record->discards, 0);
    SettingManager::SetBool(SettingName::Analytics, false);
    Frame();
    EXPECT_GT(record->discards, 0);
}

TEST_F(AnalyticsOff, OnAgainEverythingFlowsAndTheFunnelStepIsStillToSend) {
    SettingManager::SetBool(SettingName::Analytics, false);
    MakeEveryKindOfEvent();
    SettingManager::SetBool(SettingName::Analytics, true);
    MakeEveryKindOfEvent();
    const Names names = TakeNames();
    // Both rounds make this step, and one arrival proves two things: had the first round sent it
    // there would be two, and had it only marked it as sent there would be none.
    EXPECT_EQ(std::count(names.begin(), names.end(), "fn_loading_start"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "song_start"), 1);
    EXPECT_GT(CounterKeys(), 0u);
}

TEST_F(AnalyticsOff, EventsWaitingForTheServiceAreDroppedWhenItIsTurnedOff) {
    Restart();
    analytics->SendFnEvent(FnEvent::fn_loading_end);
    ASSERT_EQ(analytics->WaitingCount(), 1u);
    SettingManager::SetBool(SettingName::Analytics, false);
    Frame();
    // The setting is on again before Initialize, so an event still waiting would now be sent. The
    // frame in between lets the off state take effect.
    SettingManager::SetBool(SettingName::Analytics, true);
    analytics->Initialize();
    EXPECT_EQ(TakeNames(), Names{});
    EXPECT_FALSE(analytics->IsFnEventSent(FnEvent::fn_loading_end));
}

}  // namespace
}  // namespace mivo::test_support
