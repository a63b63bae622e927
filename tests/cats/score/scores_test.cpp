// The score keeper: the current song's score, its change event, and the best
// score of each song in the store.

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "cats/score_text.h"
#include "platform/render/text_renderer.h"
#include "platform/store/key_value_store.h"
#include "score_fixture.h"
#include "support/story_as_player.h"
#include "support/temp_folder.h"

namespace mivo::score_test {
namespace {

// Drives the score keeper through the game's states and checks the running score, the event that
// carries it, the stored best of a song and the label that shows the score. Fixture tests reach a
// state, add points, change state and then read back either the score or the key "song_highscore_"
// plus the song id. The disk tests install a store of their own through SettingManager::UseStore,
// and must take it out again before that store is destroyed. The story functions return the number
// of the failed step instead of asserting, and ExpectStoryAsPlayer gives them the folder to work
// in.
ScoresManager& Scores() { return *ScoresManager::Instance(); }

class ScoreEvents {
public:
    // The callback holds this object's address, so a copied or moved recorder would still write
    // into the old one. Keep it as a local that stays in place.
    ScoreEvents()
        : m_sub(ScoresManager::OnPlayerScoreThisSongChanged.Subscribe([this](int s) { values.push_back(s); })) {}
    std::vector<int> values;

private:
    // Declared after values on purpose: members are destroyed in reverse order, so the
    // subscription goes before the vector its callback writes to.
    Subscription m_sub;
};

TEST_F(ScoreFixture, AddScoreAddsPositiveAmountsOnlyAndAnnouncesEachChange) {
    // A failed ASSERT inside a helper ends only the helper. This wrapper ends the test as well, so
    // nothing below runs in the wrong state.
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ScoreEvents events;
    EXPECT_TRUE(Scores().AddScoreCurrentSong(3));
    EXPECT_FALSE(Scores().AddScoreCurrentSong(0));
    EXPECT_FALSE(Scores().AddScoreCurrentSong(-5));
    EXPECT_TRUE(Scores().AddScoreCurrentSong(1));
    EXPECT_EQ(Scores().Score(), 4);
    // The event carries the new total, not the amount added: 3, then 3 + 1 = 4. The refused 0 and
    // -5 leave no entry.
    EXPECT_EQ(events.values, (std::vector<int>{3, 4}));
}

TEST_F(ScoreFixture, ScoreGoesBackToZeroOnHomeRestartAndSceneLoad) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    ScoreEvents events;
    Scores().AddScoreCurrentSong(7);
    Machine().OnSongEnd();
    ASSERT_TRUE(Machine().ChangeToRestart());
    EXPECT_EQ(Scores().Score(), 0);

    // The state is Restart here, not Playing, and the points still count: adding to the score does
    // not depend on the song running.
    Scores().AddScoreCurrentSong(2);
    Machine().PauseGame();
    Machine().ChangeToHome(false);
    EXPECT_EQ(Scores().Score(), 0);

    Scores().AddScoreCurrentSong(5);
    GetEngine().Scenes().LoadScene("Other");
    Step();
    EXPECT_EQ(Scores().Score(), 0);
    // Each reset is announced exactly once: 7 then 0 for the restart, 2 then 0 for going home, 5
    // then 0 for the scene load. A second announcement of 0 would make this list longer.
    EXPECT_EQ(events.values, (std::vector<int>{7, 0, 2, 0, 5, 0}));
}

// --- Best scores -------------------------------------------------------------------------------

struct BestCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    int stored;  // ScoresManager::DEF_HIGHSCORE: none
    int score;
    int expectedBest;
    // Whether the log line of a new record is expected, which tells a real write from a best that
    // merely stayed the same.
    bool written;
};

// Lets a failure print the case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const BestCase& c) { return out << c.name; }

class BestScoreTable : public ScoreFixture, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreTable, RecordKeepsTheBestNeverLowersNeverStoresNegative) {
    const BestCase& c = GetParam();
    KeyValueStore& store = host->Store();
    // For "none" the key is left out altogether rather than stored as -1, so the case starts like
    // a song that was never played.
    if (c.stored != ScoresManager::DEF_HIGHSCORE) store.SetInt("song_highscore_song_a", c.stored);
    // Clears the change made by the setup, so that the pending check at the end can only see what
    // RecordHighScore left behind.
    store.Save();
    ScopedLogCapture lines;
    ScoresManager::RecordHighScore("song_a", c.score);
    EXPECT_EQ(ScoresManager::GetHighScore("song_a"), c.expectedBest);
    // GetHighScore gives -1 both for a missing key and for a stored -1. Only HasKey shows that
    // nothing was written.
    EXPECT_EQ(store.HasKey("song_highscore_song_a"), c.expectedBest != ScoresManager::DEF_HIGHSCORE);
    EXPECT_EQ(lines.Contains("RecordHighScore:song_a=" + std::to_string(c.score)), c.written);
    EXPECT_EQ(lines.Count(LogSeverity::Error) + lines.Count(LogSeverity::Warning), 0u)
        << "a new best score is good news, not an error";
    EXPECT_FALSE(store.HasPendingChanges()) << "a new best score waits for a later save";
}

// A first score of 0 is above the default of -1 and so counts as a record, while a second 0 is not
// above the stored 0. The score -3 must leave the key absent, not just read back as -1.
INSTANTIATE_TEST_SUITE_P(Cases, BestScoreTable,
                         ::testing::Values(BestCase{"FirstScoreZeroIsStored", -1, 0, 0, true},
                                           BestCase{"ZeroAgainStoresNothing", 0, 0, 0, false},
                                           BestCase{"HigherReplaces", 10, 11, 11, true},
                                           BestCase{"LowerKeepsTheBest", 10, 9, 10, false},
                                           BestCase{"EqualKeepsTheBest", 10, 10, 10, false},
                                           BestCase{"NegativeNeverStored", -1, -3, -1, false}),
                         [](const ::testing::TestParamInfo<BestCase>& info) { return info.param.name; });

TEST_F(ScoreFixture, GetHighScoreWithoutRecordIsMinusOne) {
    EXPECT_EQ(ScoresManager::GetHighScore("never_played"), ScoresManager::DEF_HIGHSCORE);
}

TEST(ScoresManagerDisk, BestScoreIsOnDiskAtOnce) {
    test_support::TempFolder folder;
    const std::string path = folder.File("prefs.db");
    ScopedLogCapture quiet;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    SettingManager::UseStore(store.get());
    // No Save follows in this test, so the value can reach the file only if RecordHighScore saves
    // by itself.
    ScoresManager::RecordHighScore("song_a", 42);
    // Another reader of the file (a crash now would leave just this) sees it.
    std::unique_ptr<KeyValueStore> reader = KeyValueStore::Open(path);
    EXPECT_EQ(reader->GetInt("song_highscore_song_a", -1), 42);
    // UseStore was given a bare pointer, while the unique_ptr here keeps ownership. Without this
    // line the manager would keep pointing at a store freed at the end of the test.
    SettingManager::UseStore(nullptr);
}

// A best score the session never saw, because the file could not be read at start,
// meets the session's own best once the file can be read and written again.
struct UnseenBestCase {
    const char* name;
    int fileBest;
    int sessionBest;
    // The higher of the two bests, whichever side it came from.
    int expectedBest;
};

class UnseenBestTable : public ::testing::TestWithParam<UnseenBestCase> {};

// Returns the failing step, 0 when the story holds.
int UnseenBestStory(const std::string& base, const UnseenBestCase& c) {
    const std::string path = base + "/prefs.db";
    ScopedLogCapture quiet;
    {
        // The inner block closes this store before the file's mode changes, so the later store
        // starts from the file alone.
        std::unique_ptr<KeyValueStore> earlier = KeyValueStore::Open(path);
        earlier->SetInt("song_highscore_song_a", c.fileBest);
        if (!earlier->Save()) return 1;
    }
    ::chmod(path.c_str(), 0);
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    SettingManager::UseStore(store.get());
    // Resets the manager on each return path. It is declared after the store and therefore
    // destroyed before it, so the manager never holds a freed store.
    struct Uninstall {
        ~Uninstall() { SettingManager::UseStore(nullptr); }
    } uninstall;
    // The file holds a best but cannot be read, so the session must see "none". Any other value
    // means the setup did not produce the unseen best.
    if (ScoresManager::GetHighScore("song_a") != ScoresManager::DEF_HIGHSCORE) return 2;
    ScoresManager::RecordHighScore("song_a", c.sessionBest);
    ::chmod(path.c_str(), 0644);
    // The retry is driven by hand with the first interval, so the story does not sleep.
    store->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
    if (store->HasFailedSave()) return 3;
    // Asks the running session first: after the merge it must know the higher best too, not only
    // the file.
    if (ScoresManager::GetHighScore("song_a") != c.expectedBest) return 4;
    // A fresh store reads the file itself, so a value that is right only in memory ends as step 5.
    return KeyValueStore::Open(path)->GetInt("song_highscore_song_a") == c.expectedBest ? 0 : 5;
}

TEST_P(UnseenBestTable, TheHigherBestStays) {
    const UnseenBestCase c = GetParam();
    // Mode bits do not stop the root user, so the story depends on running as an ordinary one. The
    // case is captured by value and needs nothing from this test's stack.
    test_support::ExpectStoryAsPlayer([c](const std::string& base) { return UnseenBestStory(base, c); });
}

// One case for each direction: a rule of "the file wins" would fail the second, and "the session
// wins" would fail the first.
INSTANTIATE_TEST_SUITE_P(Cases, UnseenBestTable,
                         ::testing::Values(UnseenBestCase{"FileHigher", 500, 300, 500},
                                           UnseenBestCase{"SessionHigher", 200, 400, 400}),
                         [](const ::testing::TestParamInfo<UnseenBestCase>& info) { return info.param.name; });

// Two games on one read-only data folder (no lock file can be made there) both read
// the best of 300; each raises it in its session, and both save once the folder is
// writable. The later save must not lower what the earlier one wrote.
int TwoGamesOnAReadOnlyFolderStory(const std::string& base) {
    const std::string data = base + "/data";
    const std::string path = data + "/prefs.db";
    ScopedLogCapture quiet;
    {
        std::unique_ptr<KeyValueStore> earlier = KeyValueStore::Open(path);
        earlier->SetInt("song_highscore_song_a", 300);
        if (!earlier->Save()) return 1;
    }
    ::chmod(data.c_str(), 0555);
    // Mode 0555 still lets files in the folder be opened and read, but none be created or renamed.
    // Both stores therefore load 300.
    std::unique_ptr<KeyValueStore> first = KeyValueStore::Open(path);
    std::unique_ptr<KeyValueStore> second = KeyValueStore::Open(path);
    struct Uninstall {
        ~Uninstall() { SettingManager::UseStore(nullptr); }
    } uninstall;
    // The manager has one current store, so swapping it stands for switching between the two
    // games.
    SettingManager::UseStore(first.get());
    ScoresManager::RecordHighScore("song_a", 500);
    SettingManager::UseStore(second.get());
    if (ScoresManager::GetHighScore("song_a") != 300) return 2;  // read through the read-only copy
    // 400 beats the 300 this store knows of, so it counts as a record here although the other game
    // already has 500.
    ScoresManager::RecordHighScore("song_a", 400);
    ::chmod(data.c_str(), 0755);
    // The order matters. The first store puts 500 in the file, then the second arrives with 400
    // and must notice the 500. The other way round, 500 would replace 400 rightly and prove
    // nothing.
    first->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
    second->RetryFailedSave(KeyValueStore::kFirstRetrySeconds);
    if (first->HasFailedSave() || second->HasFailedSave()) return 3;
    if (ScoresManager::GetHighScore("song_a") != 500) return 4;
    return KeyValueStore::Open(path)->GetInt("song_highscore_song_a") == 500 ? 0 : 5;
}

TEST(ScoresManagerReadOnlyFolder, ALaterSaveOfAnotherGameDoesNotLowerTheBest) {
    test_support::ExpectStoryAsPlayer(TwoGamesOnAReadOnlyFolderStory);
}

TEST_F(ScoreFixture, CompleteRecordsTheCurrentSongsScore) {
    // The current song is second in the list, so recording for the first listed song would show up
    // below.
    UseSongs(Song("song_b"), {Song("song_a"), Song("song_b")});
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(12);
    Machine().OnSongEnd();
    ASSERT_EQ(State(), GameState::Complete);
    EXPECT_EQ(ScoresManager::GetHighScore("song_b"), 12);
    EXPECT_EQ(ScoresManager::GetHighScore("song_a"), ScoresManager::DEF_HIGHSCORE);
}

TEST_F(ScoreFixture, FailedSongAlsoRecordsItsScore) {
    host->Store().SetInt("song_highscore_song_a", 3);
    // With a single life one floor hit leads straight to ShowRevive. It is set before the game
    // starts, together with the old best of 3 that the 8 points must beat.
    SettingManager::SetInt(SettingName::LifeCount, 1);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(8);
    HitFloor(1000);  // the only life: ShowRevive
    ASSERT_EQ(State(), GameState::ShowRevive);
    EXPECT_EQ(ScoresManager::GetHighScore("song_a"), 3) << "ShowRevive records nothing yet";
    Machine().ChangeToFailed();
    EXPECT_EQ(ScoresManager::GetHighScore("song_a"), 8);
}

TEST_F(ScoreFixture, TutorialAlsoRecordsForTheListedSongsWhoseIdIsPartOfItsId) {
    const SongInfo tutorial = Song("tutorial_paw_practice", true);
    // "paw_practice" and "practice" are both contained in the tutorial's id and "sprinkle_dash" is
    // not. The empty id is contained in every string, so it has to be left out explicitly.
    UseSongs(tutorial, {tutorial, Song("paw_practice"), Song("practice"), Song("sprinkle_dash"), Song("")});
    host->Store().SetInt("song_highscore_practice", 50);
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(20);
    Machine().OnSongEnd();
    EXPECT_EQ(ScoresManager::GetHighScore("tutorial_paw_practice"), 20);
    EXPECT_EQ(ScoresManager::GetHighScore("paw_practice"), 20);
    EXPECT_EQ(ScoresManager::GetHighScore("practice"), 50) << "a better score stays";
    EXPECT_EQ(ScoresManager::GetHighScore("sprinkle_dash"), ScoresManager::DEF_HIGHSCORE);
    // This would be the key of the song with the empty id: the prefix with nothing after it.
    EXPECT_FALSE(host->Store().HasKey("song_highscore_"));
}

TEST_F(ScoreFixture, OrdinarySongRecordsOnlyForItself) {
    // "paw_practice" is part of this id too, but the song is not flagged as a tutorial, so nothing
    // is passed on. The current song is also missing from the list and is still recorded.
    UseSongs(Song("paw_practice_remix"), {Song("paw_practice")});
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(5);
    Machine().OnSongEnd();
    EXPECT_EQ(ScoresManager::GetHighScore("paw_practice_remix"), 5);
    EXPECT_EQ(ScoresManager::GetHighScore("paw_practice"), ScoresManager::DEF_HIGHSCORE);
}

// --- Life of the score keeper --------------------------------------------------------------------

TEST_F(ScoreFixture, ScoreKeeperIsKeptAcrossSceneLoadsAndALaterCopyGoes) {
    // The keeper exists before the main scene is loaded, so it does not belong to that scene.
    ScoresManager* first = ScoresManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    GetEngine().Scenes().LoadScene("Other");
    Step();
    EXPECT_EQ(ScoresManager::Instance(), first);

    GameObject& copy = GetEngine().GetWorld().CreateObject("LaterScores");
    copy.AddComponent<ScoresManager>();
    // The duplicate's whole object is gone after this frame, not just its component, so the
    // reference copy must not be used from here on.
    Step();
    EXPECT_EQ(ScoresManager::Instance(), first);
    EXPECT_EQ(GetEngine().GetWorld().FindByName("LaterScores"), nullptr);
    // The survivor still hears the states.
    first->AddScoreCurrentSong(4);
    // Loading the scene must bring the 4 points back to 0, which works only if removing the copy
    // did not cut the first keeper off from state changes.
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    EXPECT_EQ(first->Score(), 0);
}

// --- The label -----------------------------------------------------------------------------------

class ScoreTextTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Only stored here and run later, when the scene is built. The base SetUp goes first so
        // that the fixture is ready before this is added.
        extraBuild = [this](World& world) {
            GameObject& label = world.CreateObject("ScoreText");
            label.GetTransform().SetPosition({0, 6.4f});
            label.AddComponent<TextRenderer>().sortingLayer = "UI";
            scoreText = &label.AddComponent<ScoreText>();
        };
    }
    // Null until the scene has been built. The world owns the component, so this pointer is good
    // only as long as that scene.
    ScoreText* scoreText = nullptr;
};

TEST_F(ScoreTextTest, LabelFollowsTheScore) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    EXPECT_EQ(scoreText->Text(), "Score: 0");
    Scores().AddScoreCurrentSong(9);
    // No Step comes between the points and this check: the label follows the change event at once
    // and does not wait for a frame.
    EXPECT_EQ(scoreText->Text(), "Score: 9");
    Scores().AddScoreCurrentSong(1);
    EXPECT_EQ(scoreText->Text(), "Score: 10");
}

TEST_F(ScoreTextTest, LabelReadsZeroTheFrameAfterRestart) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(9);
    Machine().OnSongEnd();
    ASSERT_TRUE(Machine().ChangeToRestart());
    // The restart alone does not count as a read. The flag turns true in the next frame, and that
    // read is what repairs the stale text set below.
    EXPECT_FALSE(scoreText->IsFirstRead());
    // Even a label that missed the reset's announcement shows 0 after the next frame.
    scoreText->text->text = "Score: 9";
    Step();
    EXPECT_TRUE(scoreText->IsFirstRead());
    EXPECT_EQ(scoreText->Text(), "Score: 0");
}

TEST_F(ScoreTextTest, ForceReadShowsTheCurrentScore) {
    ASSERT_NO_FATAL_FAILURE(ReachPlaying());
    Scores().AddScoreCurrentSong(6);
    // The score does not change here, so no event would fill the empty label again. Only ForceRead
    // can bring the text back.
    scoreText->text->text.clear();
    scoreText->ForceRead();
    EXPECT_EQ(scoreText->Text(), "Score: 6");
}

}  // namespace
}  // namespace mivo::score_test
