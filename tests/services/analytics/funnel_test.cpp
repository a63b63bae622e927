// Funnel events reach the service once per installation, and count as sent
// only once a sink has taken them: across restarts, before the service is
// ready, in a run whose service never became ready, with a sink that refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/analytics/analytics_fixture.h"

namespace mivo::test_support {
namespace {

using Names = std::vector<std::string>;

using Funnel = AnalyticsTest;

TEST_F(Funnel, AStepIsSentOncePerInstallationAcrossRestarts) {
    analytics->Initialize();
    analytics->SendFnEvent(FnEvent::fn_loading_start);
    analytics->SendFnEvent(FnEvent::fn_loading_start);
    EXPECT_EQ(TakeNames(), Names{"fn_loading_start"});
    EXPECT_TRUE(analytics->IsFnEventSent(FnEvent::fn_loading_start));

    Restart();
    analytics->Initialize();
    analytics->SendFnEvent(FnEvent::fn_loading_start);
    analytics->SendFnEvent(FnEvent::fn_loading_end);
    EXPECT_EQ(TakeNames(), Names{"fn_loading_end"});
}

TEST_F(Funnel, AStepLoggedBeforeTheServiceIsReadyWaitsAndIsMarkedWhenTaken) {
    analytics->SendFnEvent(FnEvent::fn_loading_end, AnalyticsParameters{{"where", "splash"}});
    analytics->SendFnEvent(FnEvent::fn_loading_end);  // still on its way: not a second one
    EXPECT_EQ(TakeNames(), Names{});
    EXPECT_FALSE(analytics->IsFnEventSent(FnEvent::fn_loading_end));
    EXPECT_EQ(analytics->WaitingCount(), 1u);

    analytics->Initialize();
    const AnalyticsEvent event = TakeOne();
    EXPECT_EQ(event.name, "fn_loading_end");
    EXPECT_EQ(event.parameters, (AnalyticsParameters{{"where", "splash"}}));
    EXPECT_TRUE(analytics->IsFnEventSent(FnEvent::fn_loading_end));
}

TEST_F(Funnel, ARunWhoseServiceNeverBecameReadyLeavesTheStepForTheNextRun) {
    analytics->SendFnEvent(FnEvent::fn_loading_end);
    Restart();  // the platform never answered in the first run
    EXPECT_FALSE(analytics->IsFnEventSent(FnEvent::fn_loading_end));
    analytics->SendFnEvent(FnEvent::fn_loading_end);
    analytics->Initialize();
    EXPECT_EQ(TakeNames(), Names{"fn_loading_end"});

    Restart();
    analytics->Initialize();
    analytics->SendFnEvent(FnEvent::fn_loading_end);
    EXPECT_EQ(TakeNames(), Names{});
}

TEST_F(Funnel, AStepNoSinkTookIsNotMarkedSent) {
    analytics->Initialize();
    record->refuse = true;
    analytics->SendFnEvent(FnEvent::fn_song_ap);
    EXPECT_FALSE(analytics->IsFnEventSent(FnEvent::fn_song_ap));
    record->refuse = false;
    analytics->SendFnEvent(FnEvent::fn_song_ap);
    EXPECT_EQ(TakeNames(), Names{"fn_song_ap"});
    EXPECT_TRUE(analytics->IsFnEventSent(FnEvent::fn_song_ap));
}

TEST_F(Funnel, TheMarkIsOnDiskAtOnce) {
    analytics->Initialize();
    analytics->SendFnEvent(FnEvent::fn_song_ap);
    // A kill right now keeps it: the file itself already holds the mark.
    std::unique_ptr<KeyValueStore> reader = KeyValueStore::Open(StorePath());
    EXPECT_EQ(reader->GetInt("fn_song_ap"), 1);
}

TEST_F(Funnel, EventsWaitingForTheServiceAreCappedAndKeepTheirOrder) {
    for (std::size_t i = 0; i < AnalyticsManager::kMaxEventsBeforeReady + 5; ++i) {
        analytics->LogEvent("tick_" + std::to_string(i), {});
    }
    EXPECT_EQ(analytics->WaitingCount(), AnalyticsManager::kMaxEventsBeforeReady);
    EXPECT_TRUE(log.Contains("later ones are dropped"));
    analytics->Initialize();
    const Names names = TakeNames();
    ASSERT_EQ(names.size(), AnalyticsManager::kMaxEventsBeforeReady);
    EXPECT_EQ(names.front(), "tick_0");
    EXPECT_EQ(names.back(), "tick_" + std::to_string(AnalyticsManager::kMaxEventsBeforeReady - 1));
}

}  // namespace
}  // namespace mivo::test_support
