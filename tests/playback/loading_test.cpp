// Loading a song's audio: the primed clip, the already-loaded shortcut, failures
// that must leave nothing that looks loaded, a reload of "Main", requests that
// overlap; and the one live player with its state machine hook.

#include <ostream>
#include <string>

#include "platform/routines/routine_runner.h"
#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

// Drives LoadSong on the live player and judges each load by what it leaves behind: the loaded
// song's id, the clip, the callbacks that ran and the log. Tests bring up Main first, then step
// the host until a callback or state arrives, since many answers come in a later frame. CountLines
// makes the log a request counter, one "Mp3 path is" line per request, so lines of an earlier load
// must be cleared before counting. The last tests reload or swap scenes and look at what the
// static id, the instance pointer, the service and the hook hold afterwards.
std::size_t CountLines(const ScopedLogCapture& log, const std::string& fragment) {
    std::size_t n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

using Loading = SongPlayerFixture;

TEST_F(Loading, ALoadedSongIsPrimedPausedAtZero) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    ASSERT_TRUE(LoadSong(ToneSong()));
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "tone");
    EXPECT_TRUE(Player().HasClip());
    EXPECT_NEAR(Player().ClipLength(), 2.0, 1e-3);
    EXPECT_FALSE(Audio().IsMusicPlaying());
    // Half a second of frames would move the song if it were running silently, so the exact 0
    // below proves that it is paused.
    host->RunUntil(Now() + 0.5);
    EXPECT_EQ(Player().GetSongTime(), 0.0);
    // Resumable from where it waits: the first PlaySong starts at 0.
    Player().PlaySong();
    host->StepFrame();
    EXPECT_NEAR(Player().GetSongTime(), kFrame, 1e-9);
    EXPECT_TRUE(log.Contains("Clip length 2 seconds"));
}

TEST_F(Loading, TheLoadedSongAgainCallsBackAtOnceWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    ASSERT_TRUE(LoadSong(ToneSong()));
    // The first load wrote its own request line, which would spoil the count of zero below.
    log.Clear();
    bool done = false;
    Player().LoadSong(ToneSong(), [&] { done = true; });
    EXPECT_TRUE(done) << "answered inside the call";
    EXPECT_EQ(CountLines(log, "Mp3 path is"), 0u) << "no request";
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "tone");
}

TEST_F(Loading, AskingTwiceWhileLoadingMakesOneRequestAndTellsBoth) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    int done = 0;
    Player().LoadSong(LongSong(), [&] { ++done; });
    Player().LoadSong(LongSong(), [&] { ++done; });
    // Counted before a frame has run: the first call has already logged its request, and the
    // second has joined it.
    EXPECT_EQ(CountLines(log, "Mp3 path is"), 1u);
    ASSERT_TRUE(RunUntilTrue([&] { return done == 2; }));
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "long");
}

TEST_F(Loading, ALaterSongSupersedesOneStillLoadingAndABAEndsOnA) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    bool firstDone = false;
    bool secondDone = false;
    Player().LoadSong(LongSong(), [&] { firstDone = true; });
    Player().LoadSong(OtherSong(), [&] { secondDone = true; });
    ASSERT_TRUE(RunUntilTrue([&] { return secondDone; }));
    // The extra 0.2 s gives a late answer for the first song time to arrive; otherwise firstDone
    // could be false merely because it had not come yet.
    host->RunUntil(Now() + 0.2);
    EXPECT_FALSE(firstDone) << "the superseded song's answer is dropped";
    EXPECT_EQ(Audio().ClipCount(), 1u) << "the superseded song's clip went back to the device";
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "other");
    EXPECT_NEAR(Player().ClipLength(), 10.0, 1e-3);

    // A, B, A: each change of song loads again; the last one wins.
    ASSERT_TRUE(LoadSong(LongSong()));
    ASSERT_TRUE(LoadSong(OtherSong()));
    ASSERT_TRUE(LoadSong(LongSong()));
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "long");
    // The lengths tell the clips apart, 10 s for "other" and 60 s for "long", so an id that
    // changed without its clip would show here.
    EXPECT_NEAR(Player().ClipLength(), 60.0, 1e-3);
}

// One way for a load to fail. LoadFailure::Song picks two of the cases by their name and the rest
// by asset, so renaming a case can change what it tests.
struct FailureCase {
    const char* name;
    // Also searched for in the error log, between single quotes.
    const char* id;
    const char* asset;  // built-in asset name; empty: a local file that does not exist
    // True when the failure callback must have run before LoadSong returns, false when it comes in
    // a later frame.
    bool answeredAtOnce;
};
// GoogleTest finds this overload by argument type and prints the name instead of the struct's
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LoadFailure : public SongPlayerFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The two named cases have an empty asset as well, so they must be picked out before the asset
    // test, which would turn them into the missing file.
    SongInfo Song() const {
        const FailureCase& c = GetParam();
        // Imported songs whose audio (a real, playable file) is not the one the
        // import chose, beside the chart with its name.
        const std::string chart = folder.File("Import/song.mid");
        // The name is a char pointer; without the std::string, == would compare addresses and not
        // text.
        if (std::string(c.name) == "local_audio_climbing_out") {
            // As text this path begins with the chart's folder, but the ".." steps out of it
            // again, so a mere prefix comparison would accept it.
            return SongInfo(0, c.id, c.id, chart, folder.File("Import/../long_song.wav"), "", SongInfo::UNLOCK_FREE, 0,
                            true, false);
        }
        if (std::string(c.name) == "local_audio_elsewhere") {
            return SongInfo(0, c.id, c.id, chart, longSongPath, "", SongInfo::UNLOCK_FREE, 0, true, false);
        }
        if (*c.asset == '\0') return Local(c.id, folder.File("missing.wav"));
        return BuiltIn(c.id, c.asset);
    }
};

TEST_P(LoadFailure, IsReportedAndLeavesNothingThatLooksLoaded) {
    const FailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    ASSERT_TRUE(LoadSong(ToneSong()));  // a song held before: it must not stay behind the failure
    log.Clear();

    int completed = 0;
    std::vector<std::string> failures;
    Player().LoadSong(Song(), [&] { ++completed; }, [&](const std::string& reason) { failures.push_back(reason); });
    // Checked before a frame runs, which separates a refusal inside the call from a failure that
    // follows a request.
    EXPECT_EQ(failures.size(), c.answeredAtOnce ? 1u : 0u);
    ASSERT_TRUE(RunUntilTrue([&] { return !failures.empty(); }));
    // More frames after the first failure, so that a second report or a late completion would be
    // caught by the checks below.
    host->RunUntil(Now() + 0.2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].empty());
    EXPECT_EQ(completed, 0);

    std::size_t errorsNamingTheSong = 0;
    for (const LogEntry& e : log.Entries()) {
        // The quotes around the id keep a short one such as "bad" from matching inside a longer
        // word.
        if (e.severity == LogSeverity::Error && e.message.find(std::string("'") + c.id + "'") != std::string::npos) {
            ++errorsNamingTheSong;
        }
    }
    EXPECT_EQ(errorsNamingTheSong, 1u);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "");
    EXPECT_FALSE(Player().HasClip());
    // Cleared so that the "no audioSource" line can only come from the call that follows.
    log.Clear();
    EXPECT_EQ(Player().GetCurrentSongTime(), 0.0);
    EXPECT_TRUE(log.Contains("GetCurrentSongTime:no audioSource"));

    // Nothing cached: asking again tries again.
    log.Clear();
    Player().LoadSong(Song(), {}, [&](const std::string& reason) { failures.push_back(reason); });
    // The list still holds the first failure, so a size of 2 means the second attempt was answered
    // too.
    ASSERT_TRUE(RunUntilTrue([&] { return failures.size() == 2; }));
    if (!c.answeredAtOnce) {
        EXPECT_EQ(CountLines(log, "Mp3 path is"), 1u);
    }
}

// The first two cases fail only after a request, so the list is still empty when LoadSong returns;
// the other three are refused inside the call and skip the request count.
INSTANTIATE_TEST_SUITE_P(Failures, LoadFailure,
                         ::testing::Values(FailureCase{"undecodable", "bad", "audio/test/not_audio.ogg", false},
                                           FailureCase{"missing_local_file", "gone", "", false},
                                           FailureCase{"unknown_asset", "nowhere", "Audio/no_such_song.ogg", true},
                                           FailureCase{"local_audio_climbing_out", "climb", "", true},
                                           FailureCase{"local_audio_elsewhere", "elsewhere", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loading, AfterAReloadOfMainTheSameSongLoadsAgainAndSounds) {
    ASSERT_NO_FATAL_FAILURE(ReachAudioPlaying(ToneSong()));
    Machine().PauseGame();
    Machine().ReloadScene();
    host->StepFrame();
    ASSERT_NE(Mivo_SongPlayer::Instance(), nullptr);
    EXPECT_FALSE(Player().HasClip()) << "a fresh player";
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "") << "the old player's song went with its clip";

    log.Clear();
    ASSERT_TRUE(LoadSong(ToneSong()));
    EXPECT_EQ(CountLines(log, "Mp3 path is"), 1u) << "the fresh player has no clip: it must request one";
    EXPECT_TRUE(Player().HasClip());
    ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::ActionPhase; }));
    Machine().StartPlaying();
    // 1.5 s of running less the 1 s start delay leaves the 0.5 s of song expected below.
    host->RunUntil(Now() + 1.5);
    EXPECT_TRUE(Audio().IsMusicPlaying());
    EXPECT_NEAR(Player().GetSongTime(), 0.5, kFrame + 1e-6) << "the song sounds after its 1 s delay";
}

TEST_F(Loading, TheFirstPlayerLivesACopyGoesAndTheHookFollowsTheLivePlayer) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    Mivo_SongPlayer* first = &Player();
    GameObject& copy = host->GetEngine().GetWorld().CreateObject("SecondPlayer");
    copy.AddComponent<Mivo_SongPlayer>();
    host->StepFrame();
    EXPECT_EQ(Mivo_SongPlayer::Instance(), first);
    EXPECT_EQ(host->GetEngine().Services().Find<Mivo_SongPlayer>(), first) << "the engine's services hold it";
    // The whole object of the second player is gone, not just its component.
    EXPECT_EQ(host->GetEngine().GetWorld().FindByName("SecondPlayer"), nullptr);
    EXPECT_TRUE(StatesManager::IsSongEndPending.Provided());

    // A scene without a player: the machine stays, the hook is emptied.
    host->GetEngine().Scenes().Register("Other", [](World&) {});
    host->GetEngine().Scenes().LoadScene("Other");
    host->StepFrame();
    EXPECT_EQ(Mivo_SongPlayer::Instance(), nullptr);
    EXPECT_FALSE(host->GetEngine().Services().Has<Mivo_SongPlayer>());
    EXPECT_FALSE(StatesManager::IsSongEndPending.Provided());
    // The id is static, so it has to be reset when the player goes; it does not vanish with the
    // object.
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "");
}

TEST_F(Loading, AnAnswerForAPlayerThatIsGoneIsDropped) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    bool done = false;
    Engine& engine = host->GetEngine();
    engine.Scenes().Register("Other", [](World&) {});
    // Asked in the very frame whose end unloads the player: the answer comes next frame.
    engine.Routines().DelayCall(
        0.0,
        [&] {
            // The request goes out before the scene change is asked for, in one callback, so the
            // player still exists when asked and is gone when the answer arrives.
            Player().LoadSong(LongSong(), [&] { done = true; });
            engine.Scenes().LoadScene("Other");
        },
        TimeKind::Real);
    // A fixed run and not a wait on a condition: the callback must stay away, so there is nothing
    // to wait for.
    host->RunUntil(Now() + 0.5);
    ASSERT_EQ(Mivo_SongPlayer::Instance(), nullptr);
    EXPECT_FALSE(done);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "");
}

}  // namespace
}  // namespace mivo::test_support
