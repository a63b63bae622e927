// Song events: their names, the parameters in their order, the values the
// dashboards group by, and the play-time rule of me_result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/analytics/analytics_fixture.h"

namespace mivo::test_support {
namespace {

using Names = std::vector<std::string>;

// The tests call one AnalyticsManager method at a time and take out the events it produced,
// comparing names and values as whole vectors, so that a missing, extra or moved parameter fails.
// The two lists here are the building blocks of those expectations, and Joined puts them together.
// What an event reports is arranged beforehand: the song through SetSongInfo, and the connection,
// the play facts and the tutorial flag through the fixture's fields.
const Names kSongParams = {"connection",  "accumulated_count", "song_ktn_id",    "song_name", "song_mode",
                           "song_order",  "song_unlock_type",  "song_play_type", "location"};
// The order counts twice: as the expected order of the names, and in
// ResultDataReportsThePlayThatEnded, whose rows list their values by position in this list. Moving
// a name means moving the values there too.
const Names kResultData = {"song_playtime",   "song_last_note", "song_playtime_midi", "obstacle_type",
                           "currency_earned", "able_to_revive", "song_progress",      "song_score"};

Names Joined(Names first, const Names& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class SongEvents : public AnalyticsTest {
protected:
    SongEvents() {
        analytics->Initialize();
        // Later tests expect these choices back as text: "ads", "local_song" and "7".
        analytics->SetSongInfo(MakeSong("kitten_waltz", SongInfo::UNLOCK_ADS, /*local=*/true, 7));
    }
};

TEST_F(SongEvents, EachEventCarriesItsParametersInOrder) {
    struct Case {
        const char* event;
        std::function<void(AnalyticsManager&)> call;
        Names parameters;
    };
    const std::vector<Case> cases = {
        {"song_start", [](AnalyticsManager& a) { a.SongStart(); }, kSongParams},
        {"song_end", [](AnalyticsManager& a) { a.SongEnd(); }, Joined(kSongParams, {"song_playtime"})},
        {"song_result", [](AnalyticsManager& a) { a.SongResult(); }, Joined(kSongParams, kResultData)},
        {"song_fail", [](AnalyticsManager& a) { a.SongFail(); }, Joined(kSongParams, kResultData)},
        {"song_revive", [](AnalyticsManager& a) { a.SongRevive(); }, kSongParams},
        {"song_revive_impression", [](AnalyticsManager& a) { a.SongReviveImpression(); }, kSongParams},
        {"song_click", [](AnalyticsManager& a) { a.SongClick(); }, kSongParams},
        {"song_ap", [](AnalyticsManager& a) { a.SongAp(); }, kSongParams},
        {"song_unlock", [](AnalyticsManager& a) { a.SongUnlock(MakeSong("other")); }, kSongParams},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        c.call(*analytics);
        const AnalyticsEvent event = TakeOne();
        EXPECT_EQ(event.name, c.event);
        EXPECT_EQ(event.parameters.Names(), c.parameters);
    }
}

TEST_F(SongEvents, SongParametersDescribeTheSongAndWhereItWasPlayedFrom) {
    analytics->SetSongParams(SongLocation::result, PlayType::recommended_result);
    analytics->SongClick();
    const AnalyticsParameters params = TakeOne().parameters;
    EXPECT_EQ(params.Text("connection"), "online");
    // The first song_click on this store already counts itself, so the count begins at 1 and not
    // at 0.
    EXPECT_EQ(params.Text("accumulated_count"), "1");
    EXPECT_EQ(params.Text("song_ktn_id"), "kitten_waltz");
    EXPECT_EQ(params.Text("song_name"), "Song kitten_waltz");
    EXPECT_EQ(params.Text("song_mode"), "local_song");
    EXPECT_EQ(params.Text("song_order"), "7");
    EXPECT_EQ(params.Text("song_unlock_type"), "ads");
    EXPECT_EQ(params.Text("song_play_type"), "recommended_result");
    EXPECT_EQ(params.Text("location"), "result");

    // The song comes from the argument here, while the other song events use the one given to
    // SetSongInfo. MakeSong without its local flag yields the mode "normal".
    analytics->SongUnlock(MakeSong("built_in", SongInfo::UNLOCK_CURRENCY));
    const AnalyticsParameters unlocked = TakeOne().parameters;
    EXPECT_EQ(unlocked.Text("song_ktn_id"), "built_in") << "song_unlock describes the unlocked song";
    EXPECT_EQ(unlocked.Text("song_mode"), "normal");
    EXPECT_EQ(unlocked.Text("song_unlock_type"), "currency");
}

TEST_F(SongEvents, WithoutASongOnlyTheConnectionAndCountAreSentAndTheGapIsLogged) {
    // The restart drops the song chosen in the constructor. The event is still sent, with just the
    // two parameters that need no song.
    Restart();
    analytics->Initialize();
    analytics->SongStart();
    EXPECT_EQ(TakeOne().parameters.Names(), (Names{"connection", "accumulated_count"}));
    EXPECT_TRUE(log.Contains(AnalyticsManager::kNoSongMessage));
}

TEST_F(SongEvents, TheCountOfAnEventGrowsAcrossRuns) {
    analytics->SongStart();
    analytics->SongStart();
    // The click has a count of its own. With one count shared by all events, the start after the
    // restart would be the fourth and not the third.
    analytics->SongClick();
    Restart();
    analytics->Initialize();
    analytics->SetSongInfo(MakeSong("kitten_waltz"));
    analytics->SongStart();
    std::vector<std::string> counts;
    for (const AnalyticsEvent& event : TakeEvents()) {
        counts.push_back(event.name + "=" + event.parameters.Text("accumulated_count"));
    }
    // The first run's events went to the first run's record; this run's start is the third.
    EXPECT_EQ(counts, (Names{"song_start=3"}));
}

TEST_F(SongEvents, OnlyALocalNetworkCountsAsOnline) {
    const std::vector<std::pair<AnalyticsManager::Connection, std::string>> cases = {
        {AnalyticsManager::Connection::LocalAreaNetwork, "online"},
        {AnalyticsManager::Connection::MobileData, "offline"},
        {AnalyticsManager::Connection::None, "offline"},
    };
    for (const auto& [kind, text] : cases) {
        // Changing the field is enough, with no new Initialize, because the connection is asked
        // for again with each event.
        connection = kind;
        analytics->SongAp();
        EXPECT_EQ(TakeOne().parameters.Text("connection"), text);
    }
}

TEST(ConvertUnlock, NamesTheWayASongIsUnlocked) {
    // Whatever is neither "Ads" nor "Currency" in these rows becomes "default", the empty text
    // included.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Free", "default"}, {"Ads", "ads"}, {"Currency", "currency"}, {"Progression", "default"}, {"", "default"},
    };
    for (const auto& [unlock, label] : cases) EXPECT_EQ(AnalyticsManager::ConvertUnlock(unlock), label) << unlock;
}

TEST_F(SongEvents, AResultAfterFifteenSecondsOfPlayAlsoSendsMeResult) {
    struct Case {
        double played;
        Names events;
    };
    // The limit itself belongs to the longer plays: 14.9 seconds sends song_result alone, while
    // 15.0 adds me_result after it.
    const std::vector<Case> cases = {
        {14.9, {"song_result"}},
        {15.0, {"song_result", "me_result"}},
        {61.0, {"song_result", "me_result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        facts.playedSeconds = c.played;
        analytics->SongResult();
        const std::vector<AnalyticsEvent> events = TakeEvents();
        Names names;
        for (const AnalyticsEvent& event : events) names.push_back(event.name);
        EXPECT_EQ(names, c.events);
        // The size check keeps events[1] in range. me_result has the nine song parameters and then
        // six of the eight result values, leaving out obstacle_type and able_to_revive.
        if (events.size() == 2) {
            EXPECT_EQ(events[1].parameters.Names(),
                      Joined(kSongParams, {"song_playtime", "song_last_note", "song_playtime_midi", "currency_earned",
                                           "song_progress", "song_score"}));
        }
    }
}

TEST_F(SongEvents, ResultDataReportsThePlayThatEnded) {
    struct Case {
        const char* label;
        std::optional<NoteData> lastNote;
        Names values;  // song_playtime .. song_score, in order
    };
    // Times are in seconds with one decimal, so 39.14 becomes "39.1" and the note's 34500 becomes
    // "34.5", and progress is a percentage, 0.625 giving "62.5". With no note eaten the three
    // values taken from the note read as empty text, while the others stay as they were.
    const std::vector<Case> cases = {
        {"a note eaten", NoteData(20, "F8", 250, 100, 34500, false, false),
         {"39.1", "20", "34.5", "default", "0", "false", "62.5", "75"}},
        {"nothing eaten", std::nullopt, {"39.1", "", "", "", "0", "false", "62.5", "75"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All the facts are replaced at once, so no row inherits a value from the row before.
        facts = {39.14, c.lastNote, 0.625, 75};
        analytics->SongFail();
        const AnalyticsParameters params = TakeOne().parameters;
        Names values;
        for (const std::string& name : kResultData) values.push_back(params.Text(name));
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(SongEvents, TheTutorialSongAddsItsFunnelStepsOnce) {
    tutorial = true;
    // The rows are one sequence and not separate cases: the second SongStart and the second
    // SongResult send no funnel step because an earlier row already did. The song event comes
    // first and its step after it. No me_result appears, so the fixture's default play time has to
    // stay under 15 seconds.
    const std::vector<std::pair<std::function<void()>, Names>> steps = {
        {[&] { analytics->SongStart(); }, {"song_start", "fn_song_start_tutorial"}},
        {[&] { analytics->SongStart(); }, {"song_start"}},
        {[&] { analytics->SongReviveImpression(); }, {"song_revive_impression", "fn_song_revive_impression"}},
        {[&] { analytics->SongRevive(); }, {"song_revive", "fn_song_revive"}},
        {[&] { analytics->SongEnd(); }, {"song_end", "fn_song_end_tutorial"}},
        {[&] { analytics->SongFail(); }, {"song_fail", "fn_song_fail"}},
        {[&] { analytics->SongResult(); }, {"song_result", "fn_song_result"}},
        {[&] { analytics->SongResult(); }, {"song_result"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].first();
        EXPECT_EQ(TakeNames(), steps[i].second);
    }
}

TEST_F(SongEvents, TheTutorialResultStepCarriesTheResultData) {
    tutorial = true;
    analytics->SongResult();
    const std::vector<AnalyticsEvent> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "fn_song_result");
    // Unlike song_result, the funnel step carries the result values alone, without the song
    // parameters in front.
    EXPECT_EQ(events[1].parameters.Names(), kResultData);
}

}  // namespace
}  // namespace mivo::test_support
