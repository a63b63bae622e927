// The catalogue in a running engine: loading, the active list, the current song
// and its persistence, the tutorial, late choices, unlocks, selection, imports,
// and what reaches the store from another thread.
#include "catalogue/song_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/local_song.h"
#include "cats/scores_manager.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/store/key_value_store.h"
#include "support/game_statics.h"

namespace mivo {
namespace {

// Where the catalogue sends songs, written down.
class RecordingPlayback : public SongPlayback {
public:
    // The answer steers LoadSongForPlaying: false has to keep it from going on to the audio. The
    // call is written down before the answer, so a refused chart shows up in the list too.
    bool LoadChart(const SongInfo& song) override {
        calls.push_back("chart " + song.id);
        return chartReadable;
    }
    // Reports a failure from inside the call, before returning, so a test can check it without
    // stepping a frame. On failure loadedAudio keeps its old value, and LoadedAudioId goes on
    // naming the song loaded before.
    void LoadAudio(const SongInfo& song, Failed onFailed) override {
        calls.push_back("audio " + song.id);
        if (!audioFailure.empty()) {
            onFailed(audioFailure);
        } else {
            loadedAudio = song.id;
        }
    }
    // Leaves loadedAudio alone; a test that needs a preview to have loaded its song sets that
    // field itself.
    void Preview(const SongInfo& song) override { calls.push_back("preview " + song.id); }
    std::string LoadedAudioId() const override { return loadedAudio; }

    std::vector<std::string> calls;
    std::string loadedAudio;
    bool chartReadable = true;
    // Empty means that audio loads; any other text is handed to onFailed as the reason.
    std::string audioFailure;
};

// The id fills the name and file fields too, so a test needs just the id to recognise a song. The
// tutorial and test marks are set after construction because the constructor is not given them.
SongInfo Song(const std::string& id, int index, const char* unlock = SongInfo::UNLOCK_FREE, bool tutorial = false,
              bool test = false) {
    SongInfo song(index, id, id, id, "Audio/" + id + ".ogg", id, unlock, 0, false, false);
    song.tutorial = tutorial;
    song.test = test;
    return song;
}
SongInfo Tutorial(const std::string& id, int index) { return Song(id, index, SongInfo::UNLOCK_FREE, true); }

// Runs one SongManager in a headless engine with the built test assets. Most tests skip the files
// and hand lists straight to CompleteLoading, then look at three places: the store, the calls
// noted by RecordingPlayback and the static events of SongManager. Settings and songs share the
// host's store, so Restart can play a second run of the app on what the first one wrote.
class Catalogue : public testing::Test {
protected:
    void SetUp() override {
        // Static state outlives a single test, so it is reset before this test's host and
        // components come into being.
        test_support::ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        // Needs the host to exist, because the store belongs to it. TearDown takes the pointer
        // back once the host is gone.
        SettingManager::UseStore(&host->Store());
        World& world = host->GetEngine().GetWorld();
        world.CreateObject("StatesManager").AddComponent<StatesManager>();
        MakeCatalogue();
        // The event is static and not tied to one SongManager, so this single subscription goes on
        // counting after Restart has put a new catalogue in place.
        completed = SongManager::OnLoadCompleted.Subscribe([this] { ++loadCompleted; });
    }
    void TearDown() override {
        // The callback holds this fixture, so it is unsubscribed first. The host goes next, while
        // the playback member its catalogue points to still exists.
        completed = {};
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    // Used for the first run and again by Restart. The playback recorder belongs to the fixture,
    // so calls noted before a restart stay in its list until a test clears them.
    void MakeCatalogue() {
        World& world = host->GetEngine().GetWorld();
        GameObject& object = world.CreateObject("SongManager");
        world.KeepAcrossLoads(object);
        songs = &object.AddComponent<SongManager>();
        songs->playback = &playback;
    }
    // A new run of the app on the same store: the old catalogue goes, a new one comes.
    void Restart(SongLists lists) {
        // The frame between Destroy and MakeCatalogue lets the old object go before the new one is
        // created. The host, and with it the store, stays, which is how the current song, the
        // unlocks and the settings reach the new run.
        host->GetEngine().GetWorld().Destroy(songs->GetGameObject());
        host->StepFrame();
        MakeCatalogue();
        songs->CompleteLoading(std::move(lists));
    }
    // "none" replaces a null current song, so a failed comparison prints a word instead of
    // crashing on the pointer.
    std::string CurrentId() const { return songs->GetCurrentSong() ? songs->GetCurrentSong()->id : "none"; }
    KeyValueStore& Store() { return host->Store(); }
    // Walks the real state changes from Home to Playing, because a round cannot be entered
    // directly. The ASSERTs return from this helper alone, so a caller has to wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The wait is in virtual time.
    void EnterPlaying() {
        StatesManager& states = *StatesManager::Instance();
        states.ChangeToHome(false);
        host->RunUntil(host->VirtualTime() + 0.6);  // Home moves on to ActionPhase by itself
        ASSERT_EQ(states.GAMESTATE(), GameState::ActionPhase);
        states.StartPlaying();
        ASSERT_EQ(states.GAMESTATE(), GameState::Playing);
    }

    ScopedLogCapture log;
    std::unique_ptr<HeadlessHost> host;
    RecordingPlayback playback;
    // Owned by the world, not by the fixture. MakeCatalogue points it at the new component, so a
    // copy of this pointer taken before Restart must not be used after it.
    SongManager* songs = nullptr;
    int loadCompleted = 0;
    Subscription completed;
};

// a, b and c stand in two lists each with different indices, so a test can tell which copy it got.
// Tests that leave ContentDirection alone work on the third list, because the setting's default is
// 2: there the first song is c, and no tutorial song exists.
const SongLists kLists = {
    std::vector<SongInfo>{Tutorial("tut", 0), Song("a", 1), Song("b", 2, SongInfo::UNLOCK_ADS), Song("c", 3)},
    std::vector<SongInfo>{Song("b", 0, SongInfo::UNLOCK_ADS), Song("d", 1)},
    std::vector<SongInfo>{Song("c", 0), Song("a", 1), Song("e", 2, SongInfo::UNLOCK_CURRENCY)},
};

// --- Loading -----------------------------------------------------------------------------

TEST_F(Catalogue, TheBuiltInListsLoadOverFramesThenTheCurrentSongIsChosenOnce) {
    songs->Initialize();
    EXPECT_FALSE(songs->IsInitialized()) << "one list per frame";
    EXPECT_EQ(loadCompleted, 0);
    // One frame for each of the three lists. The end of the third brings the choice of the current
    // song and the event.
    for (int frame = 0; frame < 3; ++frame) host->StepFrame();
    ASSERT_TRUE(songs->IsInitialized());
    EXPECT_EQ(loadCompleted, 1);
    songs->Initialize();
    host->StepFrame();
    EXPECT_EQ(loadCompleted, 1) << "a second Initialize loads nothing";
    EXPECT_EQ(songs->BuiltInLists()[0].size(), 6u);
    EXPECT_EQ(CurrentId(), "paw_practice") << "the tutorial song of a first run";
    EXPECT_TRUE(songs->IsTutorialSong());
}

TEST_F(Catalogue, ActiveListFollowsContentDirectionAndAnEmptyOneShowsEverySong) {
    struct Case {
        int direction;
        std::vector<std::string> ids;
    };
    const std::vector<Case> table = {
        {0, {"tut", "a", "b", "c"}}, {1, {"b", "d"}}, {2, {"c", "a", "e"}},
        {3, {"tut", "a", "d", "b", "e", "c"}},  // each id once, the first list's copy, by index
        {7, {"tut", "a", "b", "c"}},
    };
    // Ends loading in one call with the given lists, so no frames have to be stepped. The loop
    // below then changes the setting alone: GetListSongs reads it on each call and needs no
    // reload.
    songs->CompleteLoading(kLists);
    for (const Case& c : table) {
        SettingManager::SetInt(SettingName::ContentDirection, c.direction);
        EXPECT_EQ(SongIds(songs->GetListSongs()), c.ids) << "ContentDirection " << c.direction;
    }
    EXPECT_EQ(songs->AllSongData()[2].index, 1) << "a of the first list";

    SongLists oneUnreadable = kLists;
    // The second list is now empty while ContentDirection 1 asks for it. The catalogue then offers
    // the merged list of all songs, so an unreadable file does not leave the player without a
    // choice.
    oneUnreadable[1].clear();
    SettingManager::SetInt(SettingName::ContentDirection, 1);
    // Drops the lines of the first load, so the warning counted below belongs to the second one.
    log.Clear();
    songs->CompleteLoading(oneUnreadable);
    EXPECT_EQ(SongIds(songs->GetListSongs()), SongIds(songs->AllSongData()));
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains("ContentDirection 1 holds no song"));
    EXPECT_EQ(loadCompleted, 2) << "a song is chosen from every song";
    EXPECT_EQ(songs->GetFirstIndex(), 0);
}

TEST_F(Catalogue, NoSongAtAllMeansNoCurrentSongNoLoadCompletedAndSafeCalls) {
    // Three empty lists still end loading, so IsInitialized turns true. OnLoadCompleted stays
    // silent because it stands for a chosen song, and there is none.
    songs->CompleteLoading({});
    EXPECT_TRUE(songs->IsInitialized());
    EXPECT_EQ(loadCompleted, 0);
    EXPECT_EQ(songs->GetCurrentSong(), nullptr);
    EXPECT_TRUE(log.Contains("no song to play"));
    EXPECT_FALSE(songs->LoadSongForPlaying());
    EXPECT_FALSE(songs->GetNextSong());
    EXPECT_EQ(songs->GetFirstIndex(), 0);
    // These calls have no song to work on. The empty call list and the absent key below show that
    // they neither load anything nor write an empty id.
    songs->RevertToCurrentSong();
    songs->FinishTutorial();
    songs->CountNumberSongUnlocked();
    EXPECT_EQ(songs->TotalSongUnlocked(), 0);
    EXPECT_TRUE(playback.calls.empty());
    EXPECT_FALSE(Store().HasKey(SongManager::CURRENT_SONG));
}

// --- The current song ----------------------------------------------------------------------

TEST_F(Catalogue, TheCurrentSongIsKeptForTheNextRun) {
    // Switches off the preference for the tutorial song. "tut" still comes up on the first load,
    // but merely as the first song in the list.
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    SettingManager::SetInt(SettingName::ContentDirection, 0);
    songs->CompleteLoading(kLists);
    EXPECT_EQ(CurrentId(), "tut") << "nothing stored: the first song";
    songs->SetCurrentSong(*songs->FindSong("c"));
    EXPECT_EQ(Store().GetString(SongManager::CURRENT_SONG), "c");
    EXPECT_FALSE(Store().HasPendingChanges()) << "saved at once";
    Restart(kLists);
    EXPECT_EQ(CurrentId(), "c");
    // The stored c is looked for in b and d and not found, so b becomes current. The store keeps
    // c, and a later run whose list holds c would find it again.
    SettingManager::SetInt(SettingName::ContentDirection, 1);
    Restart(kLists);
    EXPECT_EQ(CurrentId(), "b") << "c is not in the second list: its first song";
    EXPECT_EQ(Store().GetString(SongManager::CURRENT_SONG), "c") << "choosing writes nothing";
}

TEST_F(Catalogue, TheTutorialFlagRisesOnlyWhenATutorialSongIsFound) {
    // The tutorial is still pending here, but b and d carry no tutorial mark. The flag therefore
    // depends on the song found and not on the setting alone, and FinishTutorial has nothing to
    // finish.
    SettingManager::SetInt(SettingName::ContentDirection, 1);  // no tutorial song in this list
    songs->CompleteLoading(kLists);
    EXPECT_EQ(CurrentId(), "b");
    EXPECT_FALSE(songs->IsTutorialSong());
    songs->FinishTutorial();
    EXPECT_FALSE(SettingManager::GetBool(SettingName::TutorialPassed)) << "no tutorial was played";
}

TEST_F(Catalogue, FinishingTheTutorialMovesToTheFirstOrdinarySongAndRecordsIt) {
    Store().SetString(SongManager::CURRENT_SONG, "c");
    SongLists lists = kLists;
    // Gives tut, x, a, b, c. FinishTutorial has to step over both the tutorial and the test song
    // x, which makes a the expected answer and not the song right after the tutorial.
    lists[0].insert(lists[0].begin() + 1, Song("x", 0, SongInfo::UNLOCK_FREE, false, true));  // a test song
    SettingManager::SetInt(SettingName::ContentDirection, 0);
    songs->CompleteLoading(lists);
    EXPECT_EQ(CurrentId(), "tut") << "the tutorial wins over the stored song";
    EXPECT_TRUE(songs->IsTutorialSong());
    songs->FinishTutorial();
    EXPECT_FALSE(songs->IsTutorialSong());
    EXPECT_EQ(CurrentId(), "a");
    EXPECT_EQ(Store().GetString(SongManager::CURRENT_SONG), "a");
    EXPECT_TRUE(SettingManager::GetBool(SettingName::TutorialPassed));
    // The second run proves that both writes were needed: TutorialPassed keeps "tut" from winning
    // again, and the stored "a" has replaced the "c" from the start of the test.
    Restart(lists);
    EXPECT_EQ(CurrentId(), "a");
    EXPECT_FALSE(songs->IsTutorialSong());
}

TEST_F(Catalogue, ChoosingAnOrdinarySongEndsTheTutorialFlag) {
    SettingManager::SetInt(SettingName::ContentDirection, 0);
    songs->CompleteLoading(kLists);
    ASSERT_TRUE(songs->IsTutorialSong());
    // Leaves the tutorial by hand instead of finishing it. The running flag falls, but
    // TutorialPassed stays false, so the tutorial still counts as pending.
    songs->SetCurrentSong(*songs->FindSong("c"));
    EXPECT_FALSE(songs->IsTutorialSong()) << "c is played by the ordinary rules";
    EXPECT_FALSE(SettingManager::GetBool(SettingName::TutorialPassed));
}

TEST_F(Catalogue, LoadingForPlayingHandsTheCurrentSongToTheChartThenTheAudio) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    std::vector<std::string> analytics;
    Subscription told = SongManager::OnAnalyticsSongChanged.Subscribe([&](const SongInfo& s) { analytics.push_back(s.id); });
    std::vector<std::string> failures;
    Subscription failed = SongManager::OnSongLoadFailed.Subscribe(
        [&](const SongInfo& s, const std::string& why) { failures.push_back(s.id + ": " + why); });

    // c is the first song of the third list. Its chart is read before its audio, and the analytics
    // event is raised once.
    EXPECT_TRUE(songs->LoadSongForPlaying());
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"chart c", "audio c"}));
    EXPECT_EQ(analytics, (std::vector<std::string>{"c"}));

    playback.calls.clear();
    playback.chartReadable = false;
    songs->SetCurrentSong(*songs->FindSong("a"));
    EXPECT_FALSE(songs->LoadSongForPlaying());
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"chart a"})) << "no audio for a song without notes";
    playback.chartReadable = true;
    playback.audioFailure = "no such file";
    // The return value speaks for the chart alone. The chart is readable now, so the call gives
    // true although the audio fails, and that failure arrives through OnSongLoadFailed. Hence two
    // failures for a: one from the refused chart, one from the audio.
    EXPECT_TRUE(songs->LoadSongForPlaying()) << "a song that failed is read again";
    EXPECT_EQ(failures, (std::vector<std::string>{"a: its chart cannot be read", "a: no such file"}));
}

// --- Late choices (remote values, settings) -------------------------------------------------

TEST_F(Catalogue, ALaterChoiceWithTheSameListChangesNothing) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    songs->SetCurrentSong(*songs->FindSong("a"));
    // Written past the catalogue, as a trap: if LoadCurrentSong chose again, it would read c and
    // switch to it. Staying on a shows that it stops as soon as it sees the active list is the
    // same.
    Store().SetString(SongManager::CURRENT_SONG, "c");  // as another choice would leave it
    songs->LoadCurrentSong();
    EXPECT_EQ(loadCompleted, 1) << "only the end of loading";
    EXPECT_EQ(CurrentId(), "a");
}

TEST_F(Catalogue, AChangedListIsChosenFromAtOnceOutsideARound) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    // Moves from the default third list to the second. c, current until now, is not in it, so the
    // new choice falls on the first song there, b.
    SettingManager::SetInt(SettingName::ContentDirection, 1);
    songs->LoadCurrentSong();
    EXPECT_EQ(loadCompleted, 2);
    EXPECT_EQ(CurrentId(), "b");
}

TEST_F(Catalogue, AChangedListDuringARoundIsChosenFromOnlyBackAtHome) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    // EnterPlaying can fail inside its own ASSERTs; without the wrapper the test would go on in
    // the wrong state.
    ASSERT_NO_FATAL_FAILURE(EnterPlaying());
    SettingManager::SetInt(SettingName::ContentDirection, 1);
    playback.calls.clear();
    // In a round the changed list is just noted as pending. The current song and the event count
    // stay as they were.
    songs->LoadCurrentSong();
    EXPECT_EQ(loadCompleted, 1) << "the song being played is not replaced";
    EXPECT_EQ(CurrentId(), "c");
    EXPECT_TRUE(songs->HasPendingChoice());
    SettingManager::SetInt(SettingName::ContentDirection, 2);  // the default it was chosen from
    // The pending mark is worked out again on each call by comparing with the list last chosen
    // from, so setting the value back to 2 clears it.
    songs->LoadCurrentSong();
    EXPECT_FALSE(songs->HasPendingChoice()) << "changed back: nothing to choose";
    SettingManager::SetInt(SettingName::ContentDirection, 1);
    songs->LoadCurrentSong();
    // A paused round is still a round: the choice goes on waiting and is made when the state
    // changes to Home.
    StatesManager::Instance()->PauseGame();
    EXPECT_EQ(loadCompleted, 1);
    StatesManager::Instance()->ChangeToHome(true);
    EXPECT_EQ(loadCompleted, 2);
    EXPECT_EQ(CurrentId(), "b");
    EXPECT_FALSE(songs->HasPendingChoice());
    EXPECT_TRUE(playback.calls.empty()) << "the catalogue itself loads nothing";
}

TEST_F(Catalogue, AChoiceAskedBeforeTheListsAreInWaitsForTheEndOfLoading) {
    // CompleteLoading has not run, so there is no list to choose from. The call must neither pick
    // a song nor raise the event, or listeners would act on an empty catalogue.
    songs->LoadCurrentSong();
    EXPECT_EQ(loadCompleted, 0);
    EXPECT_EQ(songs->GetCurrentSong(), nullptr);
}

// --- Unlocks ---------------------------------------------------------------------------------

TEST_F(Catalogue, UnlocksAreCountedInTheActiveListAndTheFirstTwoAreFunnelSteps) {
    SettingManager::SetInt(SettingName::ContentDirection, 0);
    songs->CompleteLoading(kLists);
    std::vector<std::string> funnel;
    std::vector<std::string> unlocked;
    Subscription f = SongManager::OnUnlockFunnel.Subscribe([&](SongFunnelEvent e, const SongInfo& s) {
        // Writes the event as its number, so the table below also pins the values 12 and 13 and
        // not just the names in the enum.
        funnel.push_back(std::to_string(static_cast<int>(e)) + " " + s.id);
    });
    Subscription u = SongManager::OnSongUnlocked.Subscribe([&](const SongInfo& s) { unlocked.push_back(s.id); });
    struct Step {
        std::string id;
        int total;
        std::string funnel;  // empty: none
    };
    // The event follows the total after the unlock: 1 gives 12, 2 gives 13, anything higher gives
    // none. That is why d, flagged but outside the active list of tut, a, b and c, leaves the
    // total at 1 and sends 12 once more.
    const std::vector<Step> steps = {
        {"b", 1, "12 b"},  // the first unlock
        {"b", 1, "12 b"},  // again: the same total, its event again
        {"d", 1, "12 d"},  // not in the active list: not counted, the total's event again
        {"a", 2, "13 a"},  // a free song is flagged too
        {"c", 3, ""},
    };
    for (const Step& step : steps) {
        funnel.clear();
        songs->UnlockSong(*songs->FindSong(step.id));
        EXPECT_EQ(songs->TotalSongUnlocked(), step.total) << step.id;
        EXPECT_EQ(funnel, step.funnel.empty() ? std::vector<std::string>{} : std::vector<std::string>{step.funnel})
            << step.id;
        EXPECT_TRUE(SongManager::IsSongUnlocked(step.id));
        EXPECT_EQ(Store().GetInt("songUnlocked." + step.id), 1);
    }
    // OnSongUnlocked is raised on each call, for the repeated b and the uncounted d as well,
    // unlike the total.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"b", "b", "d", "a", "c"}));
    EXPECT_FALSE(Store().HasPendingChanges()) << "an unlock is saved at once";
    // The new catalogue counts the flags in the store. Four songs are flagged, but d is not in the
    // active list, so the count is 3.
    Restart(kLists);
    EXPECT_EQ(songs->TotalSongUnlocked(), 3) << "counted again at start";
}

TEST_F(Catalogue, PlayabilityByUnlockTypeFlagAndUnlockAll) {
    songs->CompleteLoading(kLists);
    const SongInfo& ads = *songs->FindSong("b");
    const SongInfo& coins = *songs->FindSong("e");
    // Differs from UNLOCK_FREE in its capital letter alone, which is enough to make the song
    // locked.
    SongInfo odd = Song("odd", 9, "free");  // exact, case-sensitive
    EXPECT_TRUE(songs->FindSong("a")->IsAvailableToPlay());
    EXPECT_FALSE(ads.IsAvailableToPlay());
    EXPECT_FALSE(coins.IsAvailableToPlay());
    EXPECT_FALSE(odd.IsAvailableToPlay());
    // The flag is written to the store under the song's id, and the same SongInfo sees it at once
    // because IsAvailableToPlay looks it up on each call.
    songs->UnlockSong(coins);
    EXPECT_TRUE(coins.IsAvailableToPlay()) << "one granted video unlocks a Currency song";
    SettingManager::SetBool(SettingName::UnlockAllSongs, true);
    EXPECT_TRUE(ads.IsAvailableToPlay());
    EXPECT_TRUE(odd.IsAvailableToPlay());
    EXPECT_FALSE(Store().HasKey("songUnlocked.b")) << "unlocking everything writes no flag";
}

TEST_F(Catalogue, TheNextSongReadsBestScoresAndLocks) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    // The list is tut, a, b, c with b locked. Up to and including the current song, an unplayed
    // song comes first; after that, the next one in the list. With a current and played, tut is
    // skipped as hidden and b follows, locked or not. With c current and unplayed, c itself is
    // proposed.
    SettingManager::SetInt(SettingName::ContentDirection, 0);
    songs->CompleteLoading(kLists);
    songs->SetCurrentSong(*songs->FindSong("a"));
    ScoresManager::RecordHighScore("a", 10);
    ASSERT_TRUE(songs->GetNextSong());
    EXPECT_EQ(songs->GetNextSong()->id, "b") << "never the tutorial song, though it has no best score";
    ScoresManager::RecordHighScore("b", 3);
    EXPECT_EQ(songs->GetNextSong()->id, "b") << "b is still locked";
    songs->UnlockSong(*songs->FindSong("b"));
    EXPECT_EQ(songs->GetNextSong()->id, "b") << "every song up to the current one is played: the one after it";
    songs->SetCurrentSong(*songs->FindSong("b"));
    EXPECT_EQ(songs->GetNextSong()->id, "c");
    songs->SetCurrentSong(*songs->FindSong("c"));
    EXPECT_EQ(songs->GetNextSong()->id, "c") << "c has no best score yet";
    ScoresManager::RecordHighScore("c", 1);
    EXPECT_FALSE(songs->GetNextSong()) << "the last song played: a replay is offered instead";
}

// --- Selection -----------------------------------------------------------------------------------

TEST_F(Catalogue, SelectingPreviewsAndRevertingGivesThePlayerTheCurrentSongBack) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    // Loads c, so that the playback already names the current song before the selection begins.
    songs->LoadSongForPlaying();
    std::vector<std::string> selected;
    Subscription s = SongManager::OnSongSelected.Subscribe([&](const SongInfo& song) { selected.push_back(song.id); });
    playback.calls.clear();

    songs->SelectSong(*songs->FindSong("a"));
    EXPECT_TRUE(songs->IsSelectedSong("a"));
    EXPECT_FALSE(songs->IsSelectedSong("c"));
    EXPECT_EQ(selected, (std::vector<std::string>{"a"}));
    // The recorder's Preview does not load anything, so the effect of a real preview is set by
    // hand. Without it the loaded id would still be c, and reverting would have nothing to do.
    playback.loadedAudio = "a";  // the preview loaded it
    songs->RevertToCurrentSong();
    EXPECT_EQ(songs->SelectedSong(), nullptr);
    EXPECT_FALSE(songs->IsSelectedSong("a"));
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"preview a", "audio c"}));

    playback.calls.clear();
    // The revert above loaded c again, so the loaded id matches the current song and no second
    // load may follow.
    songs->RevertToCurrentSong();
    EXPECT_TRUE(playback.calls.empty()) << "the current song's audio is already there";
}

// --- Imported songs ----------------------------------------------------------------------------

TEST_F(Catalogue, AnImportIsAddedOnceAndOnlyWhenSomeoneListens) {
    songs->CompleteLoading(kLists);
    // With no subscriber the import is dropped and not kept for later: the event count below
    // starts from the calls made after subscribing.
    songs->ImportSong("/music/x.mid");
    EXPECT_TRUE(songs->GetLocalSongs().empty()) << "nobody listens";
    std::vector<std::string> imported;
    Subscription i = SongManager::onSongImported.Subscribe([&](const SongInfo& s) { imported.push_back(s.name); });
    songs->ImportSong("/music/x.mid");
    songs->ImportSong("/music/x.mid");
    songs->ImportSong("/other/x.mid");
    // Three events but two songs: importing a path again announces the song without adding it
    // twice, because the same path gives the same id. The other folder's x.mid is a song of its
    // own although the name is equal.
    EXPECT_EQ(imported, (std::vector<std::string>{"x (Local)", "x (Local)", "x (Local)"}));
    ASSERT_EQ(songs->GetLocalSongs().size(), 2u);
    const SongInfo first = songs->GetLocalSongs()[0];
    const SongInfo second = songs->GetLocalSongs()[1];
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(songs->FindSong(second.id)->fileData, "/other/x.mid");
    EXPECT_EQ(SongIds(songs->GetListSongs()), SongIds(kLists[2])) << "imports stay out of the built-in lists";

    // One chart's best score never shows on the other.
    ScoresManager::RecordHighScore(first.id, 40);
    EXPECT_EQ(ScoresManager::GetHighScore(second.id), ScoresManager::DEF_HIGHSCORE);
}

// --- Threads ---------------------------------------------------------------------------------------

TEST_F(Catalogue, CallsFromAnotherThreadReachTheStoreOnTheMainThreadInTheNextFrame) {
    SettingManager::SetBool(SettingName::TutorialPassed, true);
    songs->CompleteLoading(kLists);
    // Copies, so the worker passes its own data and does not read the catalogue's lists from its
    // thread.
    const SongInfo a = *songs->FindSong("a");
    const SongInfo e = *songs->FindSong("e");
    std::vector<std::string> imported;
    Subscription i = SongManager::onSongImported.Subscribe([&](const SongInfo& s) { imported.push_back(s.fileData); });
    // All three calls are made off the main thread. They must return without touching the store or
    // raising an event, leaving that work for the next frame.
    std::thread worker([&] {
        songs->SetCurrentSong(a);
        songs->UnlockSong(e);
        songs->ImportSong("/music/picked.mid");
    });
    // Joined before the checks, so the three calls have surely returned. An untouched store now
    // means that the work was put off, not that the worker was slow.
    worker.join();
    EXPECT_FALSE(Store().HasKey(SongManager::CURRENT_SONG));
    EXPECT_FALSE(Store().HasKey("songUnlocked.e"));
    EXPECT_TRUE(imported.empty());
    // A single frame has to carry out all three calls. The import's callback runs in here, on the
    // main thread, so the imported list needs no lock.
    host->StepFrame();
    EXPECT_EQ(Store().GetString(SongManager::CURRENT_SONG), "a");
    EXPECT_EQ(CurrentId(), "a");
    EXPECT_TRUE(SongManager::IsSongUnlocked("e"));
    EXPECT_EQ(imported, (std::vector<std::string>{"/music/picked.mid"}));
}

}  // namespace
}  // namespace mivo
