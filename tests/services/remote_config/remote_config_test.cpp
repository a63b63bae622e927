// Remote configuration from start to applied values: which value a player ends
// up with (their own, the remote default, the built-in one), what each kind of
// failed fetch falls back to, the cache's 7 days on a fake calendar, a fetch
// that never holds a frame, and values that arrive while a song is under way.
#include "services/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/states_manager.h"
#include "platform/log/platform_log.h"
#include "remote_config_fixture.h"
#include "support/states_manager_test_peer.h"
#include "support/temp_folder.h"

namespace mivo::test_support {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;

// A text of this many characters is over the 1048576-byte limit once it stands in a document: the
// braces, the key and the quotes around it add 20 bytes, which makes 1048596.
constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::int64_t kADay = 24 * 60 * 60;

// --- Which value a player ends up with ------------------------------------------------

struct ApplyCase {
    const char* name;
    const char* document;
    // Left empty for a player who has stored nothing. The test asks whether it is set before
    // calling it, because calling an empty std::function throws.
    std::function<void()> playerBefore;  // what the player stored before this start
    // From here on the fields hold what the built-in defaults give, so a row names only what
    // differs. Rows are filled by position: to change a later field, the ones before it have to be
    // repeated, as in {}, 6.5f, 3, 2, 2 for a theme of 2.
    float speed = 6.5f;
    int lives = 3;
    int direction = 2;
    int theme = 1;
    // The raw number in the store, which can differ from the setting above: a document with
    // direction 3 leaves 3 here while the setting still reads 2.
    int storedDirection = 2;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure. Without it the
// parameter would be shown as raw bytes. The same holds for the other PrintTo functions here.
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

class RemoteConfigApply : public RemoteConfigStart, public testing::WithParamInterface<ApplyCase> {};

TEST_P(RemoteConfigApply, GivesEachPlayerTheirOwnValueOrTheNewDefault) {
    const ApplyCase& c = GetParam();
    // Has to run before StartFrom, since the row describes a player who comes to this start with a
    // value already stored.
    if (c.playerBefore) c.playerBefore();
    server.Serve("/config", {.body = c.document});
    StartFrom("/config");
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), c.speed);
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), c.lives);
    EXPECT_EQ(SettingManager::GetInt(SettingName::ContentDirection), c.direction);
    EXPECT_EQ(SettingManager::GetInt(SettingName::Theme), c.theme);
    // No row expects -100, so that fallback turns a missing key into a failure. Rows whose
    // document has no direction expect 2, which means the key is written even then.
    EXPECT_EQ(store->GetInt(RemoteConfig::REMOTE_CONTENT_DIRECTION, -100), c.storedDirection);
}

// The wrapping row uses numbers that would look valid after a cut to 32 bits: 4294967298 is 2^32 +
// 2 and would become theme 2, and 4294967296 is 2^32 and would become direction 0. The row expects
// theme 1 and direction 2, so either cut shows up as a wrong value.
INSTANTIATE_TEST_SUITE_P(
    Precedence, RemoteConfigApply,
    testing::Values(
        ApplyCase{"speed_for_a_player_who_never_moved_it", R"({"gameplay_speed": 8.0})", {}, 8.0f},
        ApplyCase{"speed_for_a_player_with_their_own",
                  R"({"gameplay_speed": 8.0})",
                  [] { SettingManager::SetFloat(SettingName::MoveSpeed, 7.0f); },
                  7.0f},
        // Setting a value back to the default deletes it: the player follows the defaults again.
        ApplyCase{"speed_set_back_to_the_default_follows_the_remote_one",
                  R"({"gameplay_speed": 8.0})",
                  [] {
                      SettingManager::SetFloat(SettingName::MoveSpeed, 7.0f);
                      SettingManager::SetFloat(SettingName::MoveSpeed, 6.5f);
                  },
                  8.0f},
        ApplyCase{"lives_for_a_player_without_their_own", R"({"max_life": 1})", {}, 6.5f, 1},
        ApplyCase{"lives_for_a_player_with_their_own",
                  R"({"max_life": 1})",
                  [] { SettingManager::SetInt(SettingName::LifeCount, 2); },
                  6.5f,
                  2},
        ApplyCase{"direction_0_to_2_becomes_the_default", R"({"content_direction": 0})", {}, 6.5f, 3, 0, 1, 0},
        ApplyCase{"direction_3_is_stored_but_leaves_the_list", R"({"content_direction": 3})", {}, 6.5f, 3, 2, 1, 3},
        ApplyCase{"theme_in_range", R"({"object_theme": 2})", {}, 6.5f, 3, 2, 2},
        ApplyCase{"theme_4_is_ignored", R"({"object_theme": 4})", {}},
        ApplyCase{"theme_minus_1_is_ignored", R"({"object_theme": -1})", {}},
        ApplyCase{"wrapping_and_broken_values_keep_the_defaults",
                  R"({"gameplay_speed": 0, "max_life": 4294967299, "object_theme": 4294967298,
                      "content_direction": 4294967296})",
                  {}},
        ApplyCase{"unknown_keys_change_nothing", R"({"left_character_skin": 3, "MoveSpeed": 9})", {}}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// Five values, four of them bad in different ways: below the range, not whole, a text, and 2^64 -
// 1, which would narrow to -1. One bad value must not cost the document its good ones, so
// touch_sensitivity still has to arrive.
TEST_F(RemoteConfigStart, EachRefusedValueIsOneWarningNamingItsKey) {
    server.Serve("/config", {.body = R"({"gameplay_speed": -3, "max_life": 2.5, "lane_offset": "wide",
                                         "touch_sensitivity": 4.0, "fs_capping_from_last_fs": 18446744073709551615})"});
    ScopedLogCapture log;
    StartFrom("/config");
    std::vector<std::string> warnings;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.severity == LogSeverity::Warning) warnings.push_back(entry.message);
    }
    // The total catches a warning about a key that is not in the list below, which the count for
    // each key would miss.
    ASSERT_EQ(warnings.size(), 4u) << testing::PrintToString(warnings);
    // The quotes belong to the searched text, so a warning counts only if it names the key in
    // quotes.
    for (const char* key : {"\"gameplay_speed\"", "\"max_life\"", "\"lane_offset\"", "\"fs_capping_from_last_fs\""}) {
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& line) { return line.find(key) != std::string::npos; }),
                  1)
            << key;
    }
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::TouchSensitivity), 4.0f) << "the good value still applies";
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_LAST_FS), 15);
}

// Covers a capping the document sets, one it leaves out (10 stays) and one set to 0, which is a
// real value and must not be taken for a missing one. The 30 is read through the float getter
// although it is a whole number in the document.
TEST_F(RemoteConfigStart, CappingsAndLogLinesFollowTheActiveValues) {
    server.Serve("/config", {.body = R"({"fs_capping_from_last_fs": 30, "fs_capping_from_song_start": 0})"});
    ScopedLogCapture log;
    StartFrom("/config");
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloatConfig(RemoteConfig::FS_CAPPING_LAST_FS), 30.0f);
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_LAST_RW), 10);
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_SONG_START), 0);
    const std::vector<std::string>& lines = log.Lines();
    const auto at = std::find(lines.begin(), lines.end(), "ApplyRemoteConfig");
    ASSERT_NE(at, lines.end());
    // The range is half open, from at + 1 up to but not including at + 12, so it takes the eleven
    // lines after the title. Comparing them as one list checks their order as well as their text.
    // The assertion above has to come first, because stepping past end() is undefined.
    const std::vector<std::string> listed(at + 1, at + 12);
    EXPECT_EQ(listed, (std::vector<std::string>{"object_theme=1", "content_direction=2", "gameplay_speed=6.5",
                                                 "max_life=3", "touch_sensitivity=3.5", "lane_offset=1.55",
                                                 "character_position=0.4", "song_control=[]",
                                                 "fs_capping_from_last_fs=30", "fs_capping_from_last_rw=10",
                                                 "fs_capping_from_song_start=0"}));
}

// --- Without a source, and the getters ---------------------------------------------------

TEST_F(RemoteConfigStart, WithoutASourceTheDefaultsAreReadyAtOnceAndNothingIsFetched) {
    // The listener has to be in place before Initialize: with no source the ready event is raised
    // inside that call, and the test runs no frame in which it could come later.
    int ready = 0;
    Subscription heard = RemoteConfig::OnReady.Subscribe([&] { ++ready; });
    config->Initialize();
    EXPECT_TRUE(RemoteConfig::IsReady());
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloatConfig(RemoteConfig::GAME_SPEED), 6.5f);
    EXPECT_EQ(RemoteConfig::GetStringConfig(RemoteConfig::SONG_CONTROL), "[]");
    // Defaults are not written to the cache, so a later start cannot mistake them for a fetched
    // document.
    EXPECT_FALSE(store->HasKey(RemoteConfig::CACHE_KEY));
}

TEST_F(RemoteConfigStart, ASecondInitializeIsRefusedWithAWarning) {
    server.Serve("/config", {.body = R"({"max_life": 1})"});
    StartFrom("/config");
    // Opened after the first start, so the single warning counted below can only come from the
    // second Initialize. The request count stays at the 1 of the first start.
    ScopedLogCapture log;
    config->Initialize();
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_EQ(server.RequestCount("/config"), 1u);
}

TEST_F(RemoteConfigStart, AnUnknownKeyReadsAsZeroWithAnErrorLine) {
    config->Initialize();
    // Opened after Initialize to keep the lines of the start out. The test counts on exactly two
    // entries, one for each getter, in the order of the calls. GetDefault reports an unknown key
    // by returning nothing instead of a zero.
    ScopedLogCapture log;
    EXPECT_EQ(RemoteConfig::GetIntConfig("no_such_key"), 0);
    EXPECT_EQ(RemoteConfig::GetFloatConfig("no_such_key"), 0.0f);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log.Entries()[0].message, "RemoteConfig GetInt Exception:no_such_key error=no such key");
    EXPECT_EQ(log.Entries()[1].message, "RemoteConfig GetFloat Exception:no_such_key error=no such key");
    EXPECT_FALSE(RemoteConfig::GetDefault("no_such_key").has_value());
}

TEST(RemoteConfigWithoutAnEngine, AnswersTheRegisteredDefaults) {
    // SettingManager is reached through static calls, so defaults applied by an earlier test in
    // the same process could otherwise show through in the values below.
    SettingManager::ResetDefaultsForTests();
    EXPECT_FALSE(RemoteConfig::IsReady());
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_LAST_FS), 15);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloatConfig(RemoteConfig::FS_CAPPING_LAST_RW), 10.0f);
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloatConfig(RemoteConfig::LANE_OFF_SET), 1.55f);
    EXPECT_EQ(RemoteConfig::GetDefault(RemoteConfig::MAX_LIFE), std::optional<RemoteValue>(std::int64_t{3}));
}

// --- Failed fetches ---------------------------------------------------------------------

struct FailCase {
    const char* name;
    // The timeout and the HTTP 500 carry a perfectly good document with speed 8.0. No test on
    // these cases expects 8.0, so a body that is used despite its failure is noticed.
    HttpAnswer answer;
    const char* problem;  // a piece of the warning
};

void PrintTo(const FailCase& c, std::ostream* out) { *out << c.name; }

class RemoteConfigFailedFetch : public RemoteConfigStart, public testing::WithParamInterface<FailCase> {};

// Each failure has to leave two lines behind: what went wrong, and that there was no cached
// document to fall back on. The start must still reach ready, with the built-in speed of 6.5.
TEST_P(RemoteConfigFailedFetch, WithNothingCachedTheDefaultsAreActive) {
    server.Serve("/config", GetParam().answer);
    ScopedLogCapture log;
    StartFrom("/config");
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
    EXPECT_FALSE(store->HasKey(RemoteConfig::CACHE_KEY)) << "nothing but a good document is cached";
    EXPECT_TRUE(log.Contains(GetParam().problem)) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("no document is cached, the defaults stay"));
}

// Three speeds tell the outcomes apart: 6.5 is built in, 8.0 comes with several of the failing
// answers and 9.0 is the cached one. Only 9.0 passes, so an expired document still beats the
// defaults when the new fetch fails.
TEST_P(RemoteConfigFailedFetch, TheLastGoodDocumentIsActiveEvenPastItsWeek) {
    server.Serve("/config", {.body = R"({"gameplay_speed": 9.0})"});
    StartFrom("/config");
    // Eight days are past the cache's seven, which forces the second start to fetch. With a
    // younger document the failing answer would never be asked for.
    now += 8 * kDay;
    Restart();
    server.Serve("/config", GetParam().answer);
    ScopedLogCapture log;
    StartFrom("/config");
    // At least 2, not exactly 2, because the redirect_loop case sends /config back to itself and
    // so can ask for it several times in one fetch.
    EXPECT_GE(server.RequestCount("/config"), 2u) << "the expired document was fetched again";
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 9.0f);
    EXPECT_TRUE(log.Contains(GetParam().problem)) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("using the document cached 8 days ago"));
}

// Every row runs through both tests above. The timeout row answers after 5 s against a limit of
// 400 ms, and the short body stops after 20 of its 38 bytes. In the last row /config redirects to
// itself, so the fetch can only end by giving up on redirects.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigFailedFetch,
    testing::Values(FailCase{"timeout", {.body = R"({"gameplay_speed": 8.0})", .delay = 5s}, "no answer within 400 ms"},
                    FailCase{"server_error", {.status = 500, .body = R"({"gameplay_speed": 8.0})"}, "HTTP 500"},
                    FailCase{"body_cut_short", {.body = R"({"gameplay_speed": 8.0, "max_life": 1})", .cutAfter = 20},
                             "cut short"},
                    FailCase{"invalid_json", {.body = R"({"gameplay_speed": 8.0,)"}, "is not JSON"},
                    FailCase{"not_an_object", {.body = R"([{"gameplay_speed": 8.0}])"}, "not an object"},
                    FailCase{"huge_body", {.body = "{\"song_control\": \"" + std::string(kMegabyte, 'x') + "\"}"},
                             "larger than 1048576 bytes"},
                    FailCase{"redirect_loop", {.redirectTo = "/config"}, "redirects"}),
    [](const testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// Nothing answers at the address at all, unlike the cases above where a server sends something
// unusable. RunUntilReady has to succeed here too, or a game without a connection would wait for
// ever.
TEST_F(RemoteConfigStart, NoServerAtAllStillEndsReadyOnTheDefaults) {
    const std::string url = server.Url("/config");
    server.Stop();
    config->UseSource(url);
    config->Initialize();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_FLOAT_EQ(RemoteConfig::GetFloatConfig(RemoteConfig::GAME_SPEED), 6.5f);
}

// --- The cache's week -------------------------------------------------------------------

struct AgeCase {
    const char* name;
    // Added to the clock between the two starts. It may be negative, for a clock that was set
    // back.
    std::int64_t secondsLater;
    bool fetchesAgain;
};

void PrintTo(const AgeCase& c, std::ostream* out) { *out << c.name; }

class RemoteConfigCacheAge : public RemoteConfigStart, public testing::WithParamInterface<AgeCase> {};

// The second start finds a different document on the server, so the speed shows where the value
// came from. After 604799 seconds the count stays 1 and the speed 9.0; after 604800, exactly a
// week, it is fetched again, giving a count of 2 and 10.0. The limit itself therefore counts as
// expired.
TEST_P(RemoteConfigCacheAge, ServesADocumentYoungerThanAWeekWithoutFetching) {
    server.Serve("/config", {.body = R"({"gameplay_speed": 9.0})"});
    StartFrom("/config");
    now += GetParam().secondsLater;
    Restart();
    server.Serve("/config", {.body = R"({"gameplay_speed": 10.0})"});
    StartFrom("/config");
    EXPECT_EQ(server.RequestCount("/config"), GetParam().fetchesAgain ? 2u : 1u);
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), GetParam().fetchesAgain ? 10.0f : 9.0f);
}

INSTANTIATE_TEST_SUITE_P(Ages, RemoteConfigCacheAge,
                         testing::Values(AgeCase{"same_second", 0, false}, AgeCase{"a_day", kADay, false},
                                         AgeCase{"a_second_short_of_a_week", 7 * kADay - 1, false},
                                         AgeCase{"a_week", 7 * kADay, true}, AgeCase{"a_month", 30 * kADay, true},
                                         // A clock set back cannot vouch for the age.
                                         AgeCase{"clock_set_back", -60, true}),
                         [](const testing::TestParamInfo<AgeCase>& info) { return std::string(info.param.name); });

// The cached document is only moments old on the test's clock, so its age would allow it to be
// served. The one request to /b shows it was not, and the 6.5 after the HTTP 500 shows it was not
// used as a fallback either: that would have given 9.0.
TEST_F(RemoteConfigStart, TheCacheOfAnotherSourceIsNeitherServedNorAFallback) {
    server.Serve("/a", {.body = R"({"gameplay_speed": 9.0})"});
    StartFrom("/a");
    Restart();
    server.Serve("/b", {.status = 500});
    StartFrom("/b");
    EXPECT_EQ(server.RequestCount("/b"), 1u);
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
}

// The stored text breaks off in the middle of an object. The server fails as well, so no fetched
// document can hide what happens to the damaged one, and the start has to end on the defaults.
TEST_F(RemoteConfigStart, ADamagedCacheIsIgnoredWithAWarning) {
    store->SetString(RemoteConfig::CACHE_KEY, "{\"source\": 3");
    server.Serve("/config", {.status = 503});
    ScopedLogCapture log;
    StartFrom("/config");
    EXPECT_TRUE(log.Contains("the cached document cannot be read"));
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
}

// --- Frames while fetching ------------------------------------------------------------------

TEST_F(RemoteConfigStart, FramesGoOnWhileTheServerTakesItsTime) {
    test::AnswerGate gate;
    server.ServeWith("/config", gate.Answer({.body = R"({"max_life": 1})"}));
    config->UseSource(server.Url("/config"));
    config->Initialize();
    while (server.RequestCount("/config") == 0) Frame();
    // These frames count only from the moment the request has reached the server, so the answer is
    // known to be held back during all of them. If fetching blocked a frame, the test would never
    // get as far as opening the gate.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(RemoteConfig::IsReady()) << "half a second of frames ran while the answer was held";
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 3);
    gate.Open();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 1);
}

// The answer stays held while the engine is destroyed, so the fetch cannot finish by itself. The
// bound of 30 s lies well under the 60 s timeout: staying below it means the fetch was cancelled
// and not waited out.
TEST_F(RemoteConfigStart, TheGameEndingMidFetchCancelsIt) {
    test::AnswerGate gate;
    server.ServeWith("/config", gate.Answer({.body = R"({"max_life": 1})"}));
    HttpOptions patient;
    patient.timeout = 60s;  // a fetch that is not cancelled holds this test for a minute
    config->UseHttpOptions(patient);
    config->UseSource(server.Url("/config"));
    config->Initialize();
    while (server.RequestCount("/config") == 0) Frame();
    const auto before = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    // The good document is released only after the engine has gone. It must change nothing any
    // more: lives stay at 3 and the cache stays empty.
    gate.Open();
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 3);
    EXPECT_FALSE(store->HasKey(RemoteConfig::CACHE_KEY));
}

// --- Values that arrive while a song is under way -----------------------------------------------

struct SongCase {
    GameState state;
    bool held;  // the tuning defaults wait for the next song
};

void PrintTo(const SongCase& c, std::ostream* out) { *out << GameStateName(c.state); }

class RemoteConfigDuringASong : public RemoteConfigStart, public testing::WithParamInterface<SongCase> {
protected:
    void SetUp() override {
        // The base has to run first, because the next line already uses its engine. The Frame()
        // after that gives the new component one frame before a test puts it into a state.
        RemoteConfigStart::SetUp();
        states = &engine->GetWorld().CreateObject("StatesManager").AddComponent<StatesManager>();
        Frame();
    }
    // Not owned: it points at a component held by an object in the engine's world, so it must not
    // be used after the engine is gone.
    StatesManager* states = nullptr;
};

TEST_P(RemoteConfigDuringASong, TuningValuesWaitForTheNextSongAndCappingsDoNot) {
    // The state has to be set before the start, because it decides what happens to the values when
    // they arrive. In Playing the speed stays 6.5, the lane offset 1.55 and lives 3; in Loading
    // they become 8.0, 2.0 and 1. The capping is 40 in both.
    StatesManagerTestPeer::PutInState(*states, GetParam().state, GameState::Home);
    server.Serve("/config", {.body = R"({"gameplay_speed": 8.0, "lane_offset": 2.0, "max_life": 1,
                                         "fs_capping_from_last_fs": 40})"});
    StartFrom("/config");
    EXPECT_EQ(RemoteConfig::GetIntConfig(RemoteConfig::FS_CAPPING_LAST_FS), 40);
    const bool held = GetParam().held;
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), held ? 6.5f : 8.0f);
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::LaneOffset), held ? 1.55f : 2.0f);
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), held ? 3 : 1);
}

// A pause, a miss and the revive states still belong to the running song and hold the values back.
// Complete and Failed end it, so values arriving there apply at once.
INSTANTIATE_TEST_SUITE_P(
    States, RemoteConfigDuringASong,
    testing::Values(SongCase{GameState::ActionPhase, true}, SongCase{GameState::Playing, true},
                    SongCase{GameState::Paused, true}, SongCase{GameState::Missed, true},
                    SongCase{GameState::ShowRevive, true}, SongCase{GameState::Continue, true},
                    // Home before the notes are laid out has shown nothing of them yet.
                    SongCase{GameState::Home, false}, SongCase{GameState::Loading, false},
                    SongCase{GameState::Complete, false}, SongCase{GameState::Failed, false},
                    SongCase{GameState::SelectSong, false}, SongCase{GameState::Settings, false}),
    [](const testing::TestParamInfo<SongCase>& info) { return std::string(GameStateName(info.param.state)); });

// A class of its own lets plain TEST_F tests use the StatesManager set up above. They have no
// parameter, so GetParam() must not be called in them.
class RemoteConfigSongEnd : public RemoteConfigDuringASong {};

TEST_F(RemoteConfigSongEnd, HeldValuesApplyWhenTheSongEnds) {
    StatesManagerTestPeer::PutInState(*states, GameState::Playing, GameState::ActionPhase);
    server.Serve("/config", {.body = R"({"gameplay_speed": 8.0})"});
    StartFrom("/config");
    // Shows that the value really was held. Without this the last check would also pass if 8.0 had
    // been applied on arrival.
    ASSERT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f);
    ASSERT_TRUE(StatesManagerTestPeer::Request(*states, GameState::Paused));
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 6.5f) << "a pause is still the song";
    ASSERT_TRUE(StatesManagerTestPeer::Request(*states, GameState::Resume));
    ASSERT_TRUE(StatesManagerTestPeer::Request(*states, GameState::Playing));
    ASSERT_TRUE(StatesManagerTestPeer::Request(*states, GameState::Complete));
    // Read straight after the request with no frame in between, so the held values have to be
    // applied as part of the change to Complete.
    EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 8.0f);
}

TEST_F(RemoteConfigSongEnd, LeavingAPausedSongForHomeStartsTheNextOneWithTheHeldValues) {
    StatesManagerTestPeer::PutInState(*states, GameState::Paused, GameState::Playing);
    server.Serve("/config", {.body = R"({"max_life": 2})"});
    StartFrom("/config");
    ASSERT_EQ(SettingManager::GetInt(SettingName::LifeCount), 3);
    // Stays -1 if the listener never hears of Home, so a missing notification cannot pass for a
    // right value.
    int livesSeenAtHome = -1;
    // Reads the lives inside the notification. A check after Request had returned would also pass
    // if the held values were applied last, too late for listeners that reset themselves at Home.
    Subscription listener = StatesManager::OnGameStateChanged.Subscribe([&](GameState state) {
        if (state == GameState::Home) livesSeenAtHome = SettingManager::GetInt(SettingName::LifeCount);
    });
    ASSERT_TRUE(StatesManagerTestPeer::Request(*states, GameState::Home));
    EXPECT_EQ(livesSeenAtHome, 2) << "parts that reset at Home already read the new lives";
}

}  // namespace
}  // namespace mivo::test_support

namespace mivo::test_support {
namespace {

// --- A local document -------------------------------------------------------------------

class RemoteConfigFile : public RemoteConfigStart {
protected:
    std::string Write(const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Truncating drops the former text, which matters when a
        // shorter document replaces a longer one.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // Unlike a fetch, this runs no frames: ready has to be true as soon as Initialize returns.
    void StartFromFile(const std::string& source) {
        config->UseSource(source);
        config->Initialize();
        EXPECT_TRUE(RemoteConfig::IsReady()) << "a file is read at once";
    }
    // Has to stay above path: members are initialised in the order of their declaration, and path
    // is built from this folder.
    TempFolder folder;
    std::string path = (folder.Path() / "remote.json").string();
};

TEST_F(RemoteConfigFile, IsReadOnEveryStartEvenWithAFreshCache) {
    StartFromFile(Write(R"({"max_life": 1})"));
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 1);
    Restart();
    StartFromFile(Write(R"({"max_life": 2})"));
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 2) << "the edited file, not the cached one";
    Restart();
    StartFromFile("file://" + Write(R"({"max_life": 0})"));
    EXPECT_EQ(SettingManager::GetInt(SettingName::LifeCount), 0);
}

TEST_F(RemoteConfigFile, ABrokenOrMissingFileFallsBackToItsLastGoodDocument) {
    StartFromFile(Write(R"({"gameplay_speed": 9.5})"));
    const struct {
        const char* name;
        std::function<void()> breakIt;
        const char* problem;
    } cases[] = {
        {"not JSON", [&] { Write("{\"gameplay_speed\": "); }, "is not JSON"},
        {"above the cap", [&] { Write("{\"song_control\": \"" + std::string(kMegabyte, 'x') + "\"}"); },
         "larger than 1048576 bytes"},
        {"gone", [&] { std::filesystem::remove(path); }, "no such file"},
    };
    // All cases break the same path, since a cached document serves only the source it came from.
    // The good file is read just once, before the loop, so the later cases also show that a failed
    // read leaves the cached 9.5 in place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.breakIt();
        ScopedLogCapture log;
        StartFromFile(path);
        EXPECT_FLOAT_EQ(SettingManager::GetFloat(SettingName::MoveSpeed), 9.5f);
        EXPECT_TRUE(log.Contains(c.problem)) << testing::PrintToString(log.Lines());
    }
}

}  // namespace
}  // namespace mivo::test_support
