// The catalogue's choices as tables: the active list, the merged list, the current
// song, the next song (with hidden songs), the song after the tutorial.
#include "catalogue/song_choice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace mivo {
namespace {

// A compact way to write a list: "t" marks a tutorial song, "x" a test song.
struct Row {
    std::string id;
    int index = 0;
    const char* flags = "";
};
// Keeps the rows in the order written, without sorting, so a table that needs index order has to
// be written in it. Each flag letter is looked for by itself, so "tx" marks a song as both
// tutorial and test.
std::vector<SongInfo> List(const std::vector<Row>& rows) {
    std::vector<SongInfo> songs;
    for (const Row& row : rows) {
        SongInfo song(row.index, row.id, row.id, row.id, "Audio/" + row.id + ".ogg", row.id, SongInfo::UNLOCK_FREE, 0,
                      false, false);
        song.tutorial = std::string(row.flags).find('t') != std::string::npos;
        song.test = std::string(row.flags).find('x') != std::string::npos;
        songs.push_back(song);
    }
    return songs;
}

TEST(ActiveList, ContentDirectionPicksTheListAndAnythingElseTheFirst) {
    // 0 to 3 each have a list; 4, -1 and 99 show that a value outside that range falls back to the
    // first one instead of failing.
    const std::vector<std::pair<int, ActiveList>> table = {
        {0, ActiveList::First}, {1, ActiveList::Second}, {2, ActiveList::Third}, {3, ActiveList::All},
        {4, ActiveList::First}, {-1, ActiveList::First}, {99, ActiveList::First},
    };
    for (const auto& [direction, expected] : table) {
        EXPECT_EQ(ActiveListFor(direction), expected) << "ContentDirection " << direction;
    }
}

TEST(MergedList, EachIdOnceTheLowestNumberedListWinsSortedByIndex) {
    // b is taken from the first list with index 5 although the second has it with 1, and c from
    // the second with 2 although the third says 9. The kept copies are then sorted: a 0, c 2, d 3,
    // b 5. Were the lowest index to win, b would stand second.
    SongLists lists = {List({{"a", 0}, {"b", 5}}), List({{"b", 1}, {"c", 2}}), List({{"c", 9}, {"d", 3}, {"a", 7}})};
    // List gives copies of one id the same name, so the later copies are renamed to show which one
    // was kept.
    lists[1][0].name = "b of the second list";
    lists[2][0].name = "c of the third list";
    const std::vector<SongInfo> all = MergeSongLists(lists);
    EXPECT_EQ(SongIds(all), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(all[3].name, "b") << "b comes from the first list";
    EXPECT_EQ(all[3].index, 5);
    EXPECT_EQ(all[1].name, "c") << "c comes from the second list";
    EXPECT_EQ(all[1].index, 2);
}

struct CurrentCase {
    // Ends up in the gtest test name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    std::vector<Row> list;
    std::string stored;
    bool tutorialPassed;
    std::optional<std::string> expectedId;
    bool expectedTutorial;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const CurrentCase& c) { return out << c.name; }

class CurrentSongTable : public testing::TestWithParam<CurrentCase> {};

TEST_P(CurrentSongTable, ChoosesAsListed) {
    const CurrentCase& c = GetParam();
    const std::vector<SongInfo> list = List(c.list);
    const CurrentSongChoice choice = ChooseCurrentSong(list, c.stored, c.tutorialPassed);
    if (!c.expectedId) {
        EXPECT_FALSE(choice.index);
    } else {
        ASSERT_TRUE(choice.index);
        EXPECT_EQ(list[*choice.index].id, *c.expectedId);
    }
    EXPECT_EQ(choice.isTutorial, c.expectedTutorial);
}

// A stored id that is not in the list, or differs in case, falls back to the first song. The
// tutorial result needs both a pending tutorial and a tutorial song: with no row marked "t", the
// stored b is chosen and the flag stays false. With t1 and t2 both marked, the later one wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentSongTable,
    testing::Values(
        CurrentCase{"EmptyListHasNone", {}, "a", false, std::nullopt, false},
        CurrentCase{"NothingStoredTheFirst", {{"a", 0}, {"b", 1}}, "", true, "a", false},
        CurrentCase{"StoredSongWins", {{"a", 0}, {"b", 1}}, "b", true, "b", false},
        CurrentCase{"StoredIdIsCaseSensitive", {{"a", 0}, {"b", 1}}, "B", true, "a", false},
        CurrentCase{"StoredSongGoneTheFirst", {{"a", 0}, {"b", 1}}, "gone", true, "a", false},
        CurrentCase{"PendingTutorialWinsOverTheStoredSong", {{"t", 0, "t"}, {"b", 1}}, "b", false, "t", true},
        CurrentCase{"TheLastOfTwoTutorialsInIndexOrder", {{"t1", 0, "t"}, {"t2", 1, "t"}, {"b", 2}}, "", false, "t2", true},
        CurrentCase{"PendingTutorialWithoutATutorialSongIsNoTutorial", {{"a", 0}, {"b", 1}}, "b", false, "b", false},
        CurrentCase{"PassedTutorialIgnoresTheTutorialSong", {{"t", 0, "t"}, {"b", 1}}, "b", true, "b", false}),
    [](const auto& info) { return info.param.name; });

struct NextCase {
    const char* name;
    std::vector<Row> list;
    std::string current;
    std::set<std::string> played;  // songs with a best score
    std::set<std::string> locked;  // songs not available to play
    std::optional<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const NextCase& c) { return out << c.name; }

class NextSongTable : public testing::TestWithParam<NextCase> {};

TEST_P(NextSongTable, ProposesAsListed) {
    const NextCase& c = GetParam();
    const std::vector<SongInfo> list = List(c.list);
    // Scores and locks come in as two questions, so no store is needed here. The second asks
    // whether a song is available, hence the test for not being in the locked set.
    const auto next = ChooseNextSong(
        list, c.current, [&](const SongInfo& s) { return c.played.count(s.id) > 0; },
        [&](const SongInfo& s) { return c.locked.count(s.id) == 0; });
    if (!c.expected) {
        EXPECT_FALSE(next) << "proposed " << list[*next].id;
    } else {
        ASSERT_TRUE(next);
        EXPECT_EQ(list[*next].id, *c.expected);
    }
}

const std::vector<Row> kThree = {{"a", 0}, {"b", 1}, {"c", 2}};

// With a played and b locked, the answer is b although c is unplayed and available, so a song
// further on is not preferred to the one right after the current. With x and t between a and b,
// both are stepped over and b, at position 3, is proposed. A current id that is not in the list,
// such as local.x, has no song after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSongTable,
    testing::Values(
        NextCase{"EmptyListNothing", {}, "a", {}, {}, std::nullopt},
        NextCase{"FreshInstallAfterTheFirstTheSecond", kThree, "a", {"a"}, {}, "b"},
        NextCase{"ALockedSecondIsStillProposed", kThree, "a", {"a"}, {"b"}, "b"},
        NextCase{"AnUnplayedEarlierSongFirst", kThree, "c", {"b", "c"}, {}, "a"},
        NextCase{"AllPlayedTheSongAfterTheCurrent", kThree, "a", {"a", "b", "c"}, {}, "b"},
        NextCase{"AllPlayedAndTheLastIsCurrentNothing", kThree, "c", {"a", "b", "c"}, {}, std::nullopt},
        NextCase{"AllPlayedAndALocalSongIsCurrentNothing", kThree, "local.x", {"a", "b", "c"}, {}, std::nullopt},
        NextCase{"AnUnplayedTutorialIsNeverProposed", {{"t", 0, "t"}, {"a", 1}, {"b", 2}}, "a", {"a"}, {}, "b"},
        NextCase{"AnUnplayedTestSongIsNeverProposed", {{"a", 0}, {"x", 1, "x"}, {"b", 2}}, "a", {"a"}, {}, "b"},
        NextCase{"AfterTheCurrentTheNextShownSong", {{"a", 0}, {"x", 1, "x"}, {"t", 2, "t"}, {"b", 3}}, "a",
                 {"a", "b"}, {}, "b"},
        NextCase{"OnlyHiddenSongsAfterTheCurrentNothing", {{"a", 0}, {"x", 1, "x"}, {"t", 2, "t"}}, "a", {"a"}, {},
                 std::nullopt},
        NextCase{"AfterTheTutorialTheFirstShownSong", {{"a", 0}, {"t", 1, "t"}, {"b", 2}}, "t", {"a", "t", "b"}, {},
                 "b"}),
    [](const auto& info) { return info.param.name; });

TEST(FirstOrdinarySong, SkipsTutorialAndTestSongs) {
    // The result is a position in the list: t, x and tx hold 0 to 2, so a is found at 3. A list of
    // hidden songs alone gives the same empty answer as an empty list.
    EXPECT_EQ(FirstOrdinarySong(List({{"t", 0, "t"}, {"x", 1, "x"}, {"tx", 2, "tx"}, {"a", 3}, {"b", 4}})), 3u);
    EXPECT_FALSE(FirstOrdinarySong(List({{"t", 0, "t"}, {"x", 1, "x"}})));
    EXPECT_FALSE(FirstOrdinarySong({}));
}

}  // namespace
}  // namespace mivo
