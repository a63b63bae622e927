// What reaches analytics from the rest of the game: the song player's
// checkpoints, the ads manager's events and impressions, the cats' taps and
// swipes, the state machine and the catalogue, each through its real event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/song_manager.h"
#include "cats/cat_swipe_control.h"
#include "core/states_manager.h"
#include "playback/mivo_song_player.h"
#include "services/analytics/analytics_fixture.h"

namespace mivo::test_support {
namespace {

using Names = std::vector<std::string>;

// Puts a song in focus before each test, so that events which describe the song have one to
// describe. The base constructor has already started the run, which is why `analytics` can be used
// here.
class EventRouting : public AnalyticsTest {
protected:
    EventRouting() { analytics->SetSongInfo(MakeSong("kitten_waltz", SongInfo::UNLOCK_ADS)); }
};

// Raises the player's checkpoints and checks which of them become events: me_start at each 15
// second mark, the funnel steps only in the tutorial, and nothing for a second that has no step,
// such as 20.
TEST_F(EventRouting, CheckpointsSendMeStartAndTheTutorialsFunnelSteps) {
    analytics->Initialize();
    struct Case {
        bool tutorial;
        int seconds;
        Names events;
    };
    // The order matters, as all cases share one installation. The fourth case uses up fn_song_15s,
    // so the fifth, with the same input, gets me_start alone.
    const std::vector<Case> cases = {
        {false, 15, {"me_start"}},
        {false, 30, {}},
        {false, 45, {}},
        {true, 15, {"fn_song_15s", "me_start"}},
        {true, 15, {"me_start"}},  // the funnel step once per installation, me_start every time
        {true, 30, {"fn_song_30s"}},
        {true, 45, {"fn_song_45s"}},
        {true, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.tutorial ? " s, tutorial" : " s"));
        // The fixture's isTutorialSong callback reads this member at each call, so it must be set
        // before the checkpoint is raised.
        tutorial = c.tutorial;
        Mivo_SongPlayer::OnSongCheckPoint.Raise(c.seconds);
        EXPECT_EQ(TakeNames(), c.events);
    }
}

// These events are dropped when they come too early, unlike those given to LogEvent or
// SendFnEvent, which wait for Initialize. That is why WaitingCount must be 0 here, and not merely
// the list of names empty.
TEST_F(EventRouting, TheReadyOnlyEventsAreHeardOnlyOnceTheServiceIsReady) {
    Mivo_SongPlayer::OnSongCheckPoint.Raise(15);
    AdsEvents::FsAdRequest.Raise();
    CatSwipeControl::OnCharacterTap.Raise(CatSwipeControl::SwipeType::LEFT);
    AdsEvents::OnImpression.Raise(AdImpression{"interstitial", "", "mivo_house", 0.5});
    analytics->Initialize();
    EXPECT_EQ(TakeNames(), Names{});
    EXPECT_EQ(analytics->WaitingCount(), 0u);
}

// Raises each ads event in turn and checks its parameters by name and order: the common ones
// first, then the song's, then the reward.
TEST_F(EventRouting, AdEventsCarryTheirContextSongAndReward) {
    analytics->Initialize();
    analytics->SetAdLocation(AdsLocation::revive);
    reward = RewardType::song_unlock;
    const Names base = {"connection", "location", "mediation", "accumulated_count"};
    const Names song = {"song_ktn_id", "song_name", "song_unlock_type"};
    // One ads event and what it must become. `songInfo` and `rewardInfo` say which groups of
    // parameters follow the common ones.
    struct Case {
        Event<>* event;
        const char* name;
        bool songInfo;
        bool rewardInfo;
    };
    // The three request events carry no song, while those from show_ready on do. The reward is
    // added for the video events alone, although a reward is in hand during the whole loop.
    const std::vector<Case> cases = {
        {&AdsEvents::FsAdRequest, "fullads_request", false, false},
        {&AdsEvents::FsAdRequestFailed, "fullads_request_failed", false, false},
        {&AdsEvents::FsAdRequestSuccess, "fullads_request_success", false, false},
        {&AdsEvents::FsAdShowReady, "fullads_show_ready", true, false},
        {&AdsEvents::FsAdShowNotReady, "fullads_show_notready", true, false},
        {&AdsEvents::FsAdShowSuccess, "fullads_show", true, false},
        {&AdsEvents::FsAdShowFailed, "fullads_show_failed", true, false},
        {&AdsEvents::FsAdFinish, "fullads_finish", true, false},
        {&AdsEvents::FsAdClick, "fullads_click", true, false},
        {&AdsEvents::VideoAdShowReady, "videoads_show_ready", true, true},
        {&AdsEvents::VideoAdShowNotReady, "videoads_show_notready", true, true},
        {&AdsEvents::VideoAdShowSuccess, "videoads_show", true, true},
        {&AdsEvents::VideoAdShowFailed, "videoads_show_failed", true, true},
        {&AdsEvents::VideoAdFinish, "videoads_finish", true, true},
        {&AdsEvents::VideoAdClick, "videoads_click", true, true},
    };
    // Each event is raised once, and TakeOne fails unless exactly one analytics event came of it.
    // The accumulated count is "1" on every pass, so it is kept per event and not as one total
    // over all ads events.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.event->Raise();
        const AnalyticsEvent event = TakeOne();
        Names expected = base;
        if (c.songInfo) expected.insert(expected.end(), song.begin(), song.end());
        if (c.rewardInfo) expected.push_back("reward");
        EXPECT_EQ(event.name, c.name);
        EXPECT_EQ(event.parameters.Names(), expected);
        EXPECT_EQ(event.parameters.Text("location"), "revive");
        EXPECT_EQ(event.parameters.Text("mediation"), AdsEvents::MEDIATION_NETWORK);
        EXPECT_EQ(event.parameters.Text("accumulated_count"), "1");
        if (c.rewardInfo) {
            EXPECT_EQ(event.parameters.Text("reward"), "song_unlock");
        }
    }
    AdsEvents::VideoAdClosed.Raise();
    EXPECT_EQ(TakeNames(), Names{}) << "a closed video is not an analytics event";
    // With no reward in hand the parameter is left out altogether; it is not sent with the text
    // "none".
    reward = RewardType::none;
    AdsEvents::VideoAdShowReady.Raise();
    EXPECT_EQ(TakeOne().parameters.Find("reward"), nullptr) << "no reward in hand: no reward parameter";
}

// One impression yields two events with different names and the same parameters. The first field
// of AdImpression comes out as ad_format and the second as ad_unit_name.
TEST_F(EventRouting, APaidImpressionIsTwoRevenueEventsWithTheRevenueAsANumber) {
    analytics->Initialize();
    AdsEvents::OnImpression.Raise(AdImpression{"rewarded_video", "revive", "mivo_house", 0.0125});
    const std::vector<AnalyticsEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ad_impression");
    EXPECT_EQ(events[1].name, "ad_impression_rix");
    for (const AnalyticsEvent& event : events) {
        EXPECT_EQ(event.parameters.Names(),
                  (Names{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency", "value"}));
        EXPECT_EQ(event.parameters.Text("ad_unit_name"), "revive");
        EXPECT_EQ(event.parameters.Text("ad_format"), "rewarded_video");
        EXPECT_EQ(event.parameters.Text("currency"), "USD");
        const AnalyticsValue* value = event.parameters.Find("value");
        ASSERT_NE(value, nullptr);
        // Checks the type held as well as the amount: a revenue sent as the text "0.0125" would
        // fail here.
        ASSERT_TRUE(std::holds_alternative<double>(*value));
        EXPECT_DOUBLE_EQ(std::get<double>(*value), 0.0125);
    }
}

// The side comes from the swipe type, the location from the last SetSongParams. A skin selection
// names both cats and has no location. The parameters are compared whole, so an additional one
// would fail the test.
TEST_F(EventRouting, TheCatsTapsAndSwipesNameTheSideAndTheSongLocation) {
    analytics->Initialize();
    analytics->SetSongParams(SongLocation::result, PlayType::replay);
    CatSwipeControl::OnCharacterTap.Raise(CatSwipeControl::SwipeType::LEFT);
    CatSwipeControl::OnCharacterSwipe.Raise(CatSwipeControl::SwipeType::RIGHT);
    // Called directly on the manager, while the tap and the swipe above go through their events.
    analytics->OnCatSkinSelected("cat_ginger", "cat_tuxedo");
    const std::vector<AnalyticsEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "character_tap");
    EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"character", "LEFT"}, {"location", "result"}}));
    EXPECT_EQ(events[1].name, "character_swipe");
    EXPECT_EQ(events[1].parameters, (AnalyticsParameters{{"character", "RIGHT"}, {"location", "result"}}));
    EXPECT_EQ(events[2].name, "character_select");
    EXPECT_EQ(events[2].parameters,
              (AnalyticsParameters{{"left_character", "cat_ginger"}, {"right_character", "cat_tuxedo"}}));
}

// The state machine sends its context as text, and the manager turns it into enum values. A text
// it does not know is logged and leaves the earlier value in place, so "moon" does not wipe out
// gameplay.
TEST_F(EventRouting, TheStateMachineSetsTheContextAndReportsFailedAndEndedSongs) {
    analytics->Initialize();
    StatesManager::OnSongParams.Raise("result", "replay");
    StatesManager::OnAdsLocation.Raise("gameplay");
    EXPECT_EQ(analytics->CurrentSongLocation(), SongLocation::result);
    EXPECT_EQ(analytics->CurrentPlayType(), PlayType::replay);
    EXPECT_EQ(analytics->CurrentAdsLocation(), AdsLocation::gameplay);

    StatesManager::OnAdsLocation.Raise("moon");
    EXPECT_EQ(analytics->CurrentAdsLocation(), AdsLocation::gameplay) << "an unknown location changes nothing";
    EXPECT_TRUE(log.Contains("unknown ads location \"moon\""));

    // The funnel step also arrives by its text name and must come out under the same name, ahead
    // of the two song events raised after it.
    StatesManager::OnFnEvent.Raise("fn_song_ap");
    StatesManager::OnSongFail.Raise();
    StatesManager::OnSongEnded.Raise();
    EXPECT_EQ(TakeNames(), (Names{"fn_song_ap", "song_fail", "song_end"}));
}

// Two songs are used to keep their roles apart: the one in focus describes the click, while an
// unlock has to describe the song it was raised with, even though the focus is still on the other.
TEST_F(EventRouting, TheCatalogueNamesTheSongInFocusAndReportsUnlocks) {
    analytics->Initialize();
    const SongInfo focus = MakeSong("focus_song");
    SongManager::OnAnalyticsSongChanged.Raise(focus);
    analytics->SongClick();
    EXPECT_EQ(TakeOne().parameters.Text("song_ktn_id"), "focus_song");

    const SongInfo unlocked = MakeSong("unlocked_song", SongInfo::UNLOCK_ADS);
    SongManager::OnSongUnlocked.Raise(unlocked);
    SongManager::OnUnlockFunnel.Raise(SongFunnelEvent::fn_song_unlock_1, unlocked);
    const std::vector<AnalyticsEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "song_unlock");
    EXPECT_EQ(events[0].parameters.Text("song_ktn_id"), "unlocked_song");
    EXPECT_EQ(events[1].name, "fn_song_unlock_1");
    // The funnel step carries only the song's name and its unlock type, not its id.
    EXPECT_EQ(events[1].parameters, (AnalyticsParameters{{"song_name", "Song unlocked_song"}, {"song_unlock_type", "ads"}}));

    // The same step again, within the same installation: nothing is sent, and the log says why.
    SongManager::OnUnlockFunnel.Raise(SongFunnelEvent::fn_song_unlock_1, unlocked);
    EXPECT_EQ(TakeNames(), Names{});
    EXPECT_TRUE(log.Contains("FnEvent fn_song_unlock_1 already sent event"));
}

// The event has no payload, and song_start must be the only thing sent for it.
TEST_F(EventRouting, TheSongPlayersStartIsSongStart) {
    analytics->Initialize();
    Mivo_SongPlayer::OnSongStart.Raise();
    EXPECT_EQ(TakeNames(), Names{"song_start"});
}

}  // namespace
}  // namespace mivo::test_support
