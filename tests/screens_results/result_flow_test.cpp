// Where the result window goes after its count, what a failed song pays, the
// interstitial rule, the unlock by a rewarded video, and every way out leaving the
// player somewhere playable.
#include <gtest/gtest.h>

#include "cats/gameplay_scene_manager.h"
#include "screens_results/results_fixture.h"

namespace mivo::results_test {
namespace {

// Follows the result window from the end of its count to the place where the player can go on: an
// offer, the next-song window, a replay or home. A test sets up songs, characters and earlier
// progress first, then ends a round, because the window's choice depends on all of them.
// PastTheCount carries it to the settled step, where state, visible buttons and focus are
// compared. Videos and interstitials go through a script object that counts the shows and gives
// rewards on demand.
class ResultFlow : public ResultsTest {
protected:
    // Ends the count and its wait: whatever follows has happened.
    void PastTheCount() {
        // The order of the two waits matters. Counting is also "not AfterCount", so the second
        // wait alone would return at once with the count still running.
        ASSERT_GE(SecondsUntil([&] { return result->CurrentStep() != ResultScreen::Step::Counting; }), 0);
        ASSERT_GE(SecondsUntil([&] { return result->CurrentStep() != ResultScreen::Step::AfterCount; }), 0);
        RunSeconds(1.0);  // the progress bar's 0.5 s and the offer's appearance
    }
    // The canvas' part in NextSong: it opens the next-song window.
    Subscription OpenNextSongOnItsState() {
        // The handler captures this, so the subscription must not outlive the fixture.
        return StatesManager::OnGameStateChanged.Subscribe([this](GameState state) {
            if (state == GameState::NextSong) nextSong->Show();
        });
    }
};

TEST_F(ResultFlow, AfterTheCountTheCharacterToEarnTheNextSongOrTheReplayOffer) {
    struct Case {
        const char* name;
        std::vector<ShopItemData> characters;
        int songs;
        int progressionBefore;
        ResultScreen::Step step;
        GameState state;
        const char* subMessage;
        const char* offerButton;
    };
    const ShopItemData free1 = Character("left", ItemUnlockType::Free, 0);
    const ShopItemData free2 = Character("right", ItemUnlockType::Free, 0);
    const ShopItemData earned = Character("earned", ItemUnlockType::Progression, 3);
    // The character costs 3 and a completed song adds 1. From 0 it reaches 1 of 3 and stays a
    // goal, while from 2 it reaches 3 and is offered for unlocking. With only free characters the
    // number of songs decides.
    const Case cases[] = {
        {"a character still far", {free1, free2, earned}, 2, 0, ResultScreen::Step::ResultOffer, GameState::Complete,
         ResultScreen::messageProgression, "result/next"},
        {"a character now reached", {free1, free2, earned}, 2, 2, ResultScreen::Step::UnlockOffer,
         GameState::Complete, ResultScreen::messageNewSkin, "result/unlock"},
        {"no character, a next song", {free1, free2}, 2, 0, ResultScreen::Step::Hidden, GameState::NextSong, "",
         "next-song/play"},
        {"no character, no next song", {free1, free2}, 1, 0, ResultScreen::Step::ReplayOffer, GameState::Complete, "",
         "result/replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const Subscription canvas = OpenNextSongOnItsState();
        UseCharacters(c.characters);
        std::vector<SongInfo> songs = {Song(0, "first"), Song(1, "second")};
        // Cut to one song, the list has nothing after the current one, which leads to the replay
        // offer.
        songs.resize(static_cast<std::size_t>(c.songs));
        UseSongs(songs);
        // Progress is stored under the prefix followed by the character's id, and has to be there
        // before the round completes and adds its own step.
        if (c.progressionBefore > 0) SettingManager::Store().SetInt(std::string(ShopManager::ITEM_PROGRESSION) + "earned", c.progressionBefore);
        ASSERT_NO_FATAL_FAILURE(Complete(40));
        ASSERT_NO_FATAL_FAILURE(PastTheCount());
        EXPECT_EQ(result->CurrentStep(), c.step);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Shown("result/skin/message"), c.subMessage);
        EXPECT_TRUE(Visible(c.offerButton));
        EXPECT_EQ(Ui().Focused(), Ui().FindById(c.offerButton)) << "Enter presses the offer's main button";
        // Three characters means the earned one is in the list; the other cases have no progress
        // to read.
        if (c.characters.size() == 3) {
            EXPECT_EQ(shop->GetProgression("earned"), c.progressionBefore + 1);
        }
    }
}

TEST_F(ResultFlow, AFailedSongPaysItsScoreButEarnsNoCharacter) {
    UseCharacters({Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0),
                   Character("earned", ItemUnlockType::Progression, 3)});
    const int before = Balance();
    ASSERT_NO_FATAL_FAILURE(Fail(75));
    EXPECT_EQ(Balance(), before + 75);
    EXPECT_EQ(Shown("result/message"), "Let\u2019s try again meow!");
    EXPECT_TRUE(Visible("result/bubble-failed"));
    EXPECT_FALSE(Visible("result/bubble-completed"));
    ASSERT_NO_FATAL_FAILURE(PastTheCount());
    // The list still holds a second song, yet a failed round stops at the replay offer instead of
    // moving on as a completed one would.
    EXPECT_EQ(result->CurrentStep(), ResultScreen::Step::ReplayOffer);
    EXPECT_EQ(shop->GetProgression("earned"), 0);
    EXPECT_FALSE(Visible("result/skin"));
    EXPECT_TRUE(Visible("result/replay"));
    EXPECT_TRUE(Visible("result/failed-home"));
    EXPECT_EQ(CoinsShown(), before + 75);
}

TEST_F(ResultFlow, TheHeadlineAndTheBestScoreByOutcome) {
    struct Case {
        int bestBefore;
        int score;
        GameState end;
        const char* message;
        std::string best;
        // True only when the score beats the old best: 130 over 100 does, an equal 100 does not. A
        // first score of 30 counts as new, a first score of 0 does not. A bestBefore of -1 means
        // no best was recorded.
        bool newBest;
    } const cases[] = {
        {-1, 30, GameState::Complete, ResultScreen::messageWin, "Best 30", true},
        {100, 30, GameState::Complete, ResultScreen::messageWin, "Best 100", false},
        {100, 130, GameState::Complete, ResultScreen::messageWin, "Best 130", true},
        {100, 100, GameState::Complete, ResultScreen::messageWin, "Best 100", false},
        {-1, 0, GameState::Failed, ResultScreen::messageLose, "Best 0", false},
        {20, 60, GameState::Failed, ResultScreen::messageLose, "Best 60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bestBefore) + " then " + std::to_string(c.score));
        Fresh();
        if (c.bestBefore >= 0) ScoresManager::RecordHighScore("first", c.bestBefore);
        // Ends the round without opening the window, so the stored best can be read in between. By
        // then it already holds the new score: after 130 over 100 and after 100 over 100 alike,
        // stored best and score are equal, so comparing those two cannot tell a new best.
        ASSERT_NO_FATAL_FAILURE(EndRound(c.score, c.end));
        ASSERT_EQ(ScoresManager::GetHighScore("first"), std::max(c.bestBefore, c.score))
            << "the score keeper wrote the new best before the window opened";
        c.end == GameState::Complete ? result->ShowCompleted() : result->ShowFailed();
        RunSeconds(0.6);  // the title fades in
        EXPECT_EQ(Shown("result/message"), c.message);
        EXPECT_EQ(Shown("result/title"), "Song first");
        EXPECT_EQ(Shown("result/best"), c.best);
        EXPECT_EQ(Visible("result/new-best"), c.newBest);
    }
}

TEST_F(ResultFlow, NoInterstitialDuringTheTutorialSong) {
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "an ordinary song");
        Fresh();
        SongInfo first = Song(0, "first");
        first.tutorial = tutorial;
        UseSongs({first, Song(1, "second")}, tutorial);
        ASSERT_EQ(catalogue->IsTutorialSong(), tutorial);
        // With an ad ready, zero shows in the tutorial come from the rule and not from a lack of
        // ads.
        ASSERT_TRUE(ads->IsInterstitialLoaded());
        ASSERT_NO_FATAL_FAILURE(Complete(40));
        Step();
        EXPECT_EQ(script->interstitialShowCalls, tutorial ? 0 : 1);
        EXPECT_EQ(result->CurrentStep(), ResultScreen::Step::Counting) << "the count goes on under the ad at once";
    }
}

TEST_F(ResultFlow, TheUnlockByVideoIsGrantedOnceAndDressesTheCat) {
    // At a price of 1, a single completed song is enough to bring up the unlock offer.
    const ShopItemData earned = Character("earned", ItemUnlockType::Progression, 1);
    UseCharacters({Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0), earned});
    int unlocks = 0;
    // The handler writes to unlocks by reference, so the counter is declared first and outlives
    // the subscription.
    const Subscription counting = ShopManager::OnItemUnlocked.Subscribe([&](const ShopItemData&) { ++unlocks; });
    ASSERT_NO_FATAL_FAILURE(Complete(10));
    ASSERT_NO_FATAL_FAILURE(PastTheCount());
    ASSERT_EQ(result->CurrentStep(), ResultScreen::Step::UnlockOffer);
    EXPECT_FALSE(Visible("result/next")) << "the offer takes the place of the result row";

    ASSERT_TRUE(Tap("result/unlock"));
    Step();
    EXPECT_EQ(script->rewardedShowCalls, 1);
    EXPECT_EQ(unlocks, 0) << "nothing before the reward";
    // A provider that says "rewarded" twice, and the player who taps again.
    script->Reward();
    script->Reward();
    Step(2);
    script->CloseVideo();
    Step(2);
    RunSeconds(0.6);
    EXPECT_FALSE(Tap("result/unlock")) << "the offer is gone";
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(shop->IsItemUnlocked(earned));
    EXPECT_EQ(shop->GetCurrentCharacter(true)->id, "earned");
    EXPECT_EQ(Shown("result/skin/message"), ResultScreen::messageUnlocked);
    EXPECT_TRUE(Visible("result/next"));
    // The window returns to the ordinary result row, the same step as when a character is still
    // far away.
    EXPECT_EQ(result->CurrentStep(), ResultScreen::Step::ResultOffer);
}

TEST_F(ResultFlow, ReplayWithNoNextSongPlaysTheSongAgain) {
    UseSongs({Song(0, "only")});
    // No fresh start between the passes: the failed round begins from the Restart that the first
    // replay left behind.
    for (const GameState end : {GameState::Complete, GameState::Failed}) {
        SCOPED_TRACE(end == GameState::Complete ? "completed" : "failed");
        ASSERT_NO_FATAL_FAILURE(EndRound(50, end));
        end == GameState::Complete ? result->ShowCompleted() : result->ShowFailed();
        ASSERT_NO_FATAL_FAILURE(PastTheCount());
        ASSERT_EQ(result->CurrentStep(), ResultScreen::Step::ReplayOffer) << "never stuck with no window";
        const std::size_t loads = playback.charts.size();
        ASSERT_TRUE(Tap("result/replay"));
        EXPECT_EQ(State(), GameState::Restart);
        EXPECT_TRUE(GameplaySceneManager::ChecksInputIn(State())) << "both halves held start the song again";
        EXPECT_FALSE(result->IsShown());
        EXPECT_EQ(playback.charts.size(), loads + 1);
    }
}

TEST_F(ResultFlow, ANextSongTheGameRefusesKeepsTheReplayOffer) {
    // One step towards a price of 5 keeps the character out of reach, so the window stops at the
    // result row with its Next button. With no character to earn it would go to the next song by
    // itself.
    UseCharacters({Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0),
                   Character("earned", ItemUnlockType::Progression, 5)});
    ASSERT_NO_FATAL_FAILURE(Complete(40));
    ASSERT_NO_FATAL_FAILURE(PastTheCount());
    ASSERT_TRUE(Visible("result/next"));
    // The round is over as Failed (NextSong may not follow it).
    StatesManagerTestPeer::PutInState(Machine(), GameState::Failed, GameState::ShowRevive);
    // The tap itself succeeds; it is the state change behind it that is refused. The window then
    // has to stay open and switch to the replay offer, or the player would be left in Failed with
    // nothing to press.
    ASSERT_TRUE(Tap("result/next"));
    EXPECT_EQ(State(), GameState::Failed);
    EXPECT_TRUE(result->IsShown());
    EXPECT_EQ(result->CurrentStep(), ResultScreen::Step::ReplayOffer);
    RunSeconds(0.6);
    ASSERT_TRUE(Tap("result/replay"));
    EXPECT_EQ(State(), GameState::Restart);
}

TEST_F(ResultFlow, TheBackKeyIsTheWindowsWhileItShowsAndGoesHome) {
    // Looks for the window itself among the registered listeners, so it tells registration apart
    // from mere visibility.
    const auto listening = [&] {
        const auto& listeners = BackPressHandler::Listeners();
        return std::find(listeners.begin(), listeners.end(), result) != listeners.end();
    };
    EXPECT_FALSE(listening());
    ASSERT_NO_FATAL_FAILURE(Fail(20));
    EXPECT_TRUE(listening());
    result->Hide();
    EXPECT_FALSE(listening()) << "hidden, the back key reaches the screens under it";

    ASSERT_NO_FATAL_FAILURE(Fail(20));
    PressKey(Key::Back);
    EXPECT_EQ(State(), GameState::Home);
    EXPECT_FALSE(result->IsShown());
    EXPECT_FALSE(listening());
}

TEST_F(ResultFlow, TheKeysAloneReplay) {
    UseSongs({Song(0, "only")});
    ASSERT_NO_FATAL_FAILURE(Fail(20));
    // The keys need the offer in place, with its main button focused. Ending in Restart also
    // proves that Right came back from Home, because Enter there would not start the song again.
    ASSERT_NO_FATAL_FAILURE(PastTheCount());
    PressKey(Key::Left);  // from Replay to Home and back
    PressKey(Key::Right);
    PressKey(Key::Enter);
    EXPECT_EQ(State(), GameState::Restart);
}

}  // namespace
}  // namespace mivo::results_test
