// The gameplay canvas's reaction to each state, its home-menu buttons by the
// songs played, the screens that open only once their state was accepted, and
// the one-time hints.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "core/queue_manager.h"
#include "ui/tutorial_ui.h"

namespace mivo::canvas_test {
namespace {

// The HUD stays under the revive offer and through the tutorial's resume: only
// the states that end play, or leave it, take it away.
struct Panels {
    bool homeMenu = false;
    bool hud = false;
    bool pause = false;
    bool revive = false;
    bool coins = false;
};

struct StateCase {
    const char* name;
    bool tutorial;
    GameState from, last, to;
    GameState settlesIn;  // the state a moment later
    Panels shown;
};

TEST(CanvasStates, EachStateShowsItsPanels) {
    const StateCase cases[] = {
        {"home", false, GameState::Paused, GameState::Playing, GameState::Home, GameState::Home, {true, false, false, false, true}},
        {"home in the tutorial", true, GameState::Paused, GameState::Playing, GameState::Home, GameState::Home, {false, false, false, false, false}},
        {"playing", false, GameState::ActionPhase, GameState::Home, GameState::Playing, GameState::Playing, {false, true, false, false, false}},
        {"paused", false, GameState::Playing, GameState::ActionPhase, GameState::Paused, GameState::Paused, {false, false, true, false, false}},
        {"paused in the tutorial resumes", true, GameState::Playing, GameState::ActionPhase, GameState::Paused, GameState::Resume, {false, true, false, false, false}},
        {"revive offer", false, GameState::Playing, GameState::ActionPhase, GameState::ShowRevive, GameState::ShowRevive, {false, true, false, true, false}},
        {"song complete", false, GameState::Playing, GameState::ActionPhase, GameState::Complete, GameState::Complete, {false, false, false, false, true}},
        {"next song", false, GameState::Complete, GameState::Playing, GameState::NextSong, GameState::NextSong, {false, false, false, false, false}},
        {"restart after a failed song", false, GameState::Failed, GameState::ShowRevive, GameState::Restart, GameState::Restart, {false, true, false, false, false}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasSetup setup;
        if (c.tutorial) {
            setup.song = "paw_practice";
            setup.tutorialPassed = false;
        }
        CanvasGame game(setup);
        ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, 10));
        game.RunFor(0.6);
        // Play starts first, as every road to these states does (the menu goes).
        ASSERT_TRUE(game.Enter(GameState::ActionPhase, GameState::Home, GameState::Playing));
        game.RunFor(0.3);
        ASSERT_TRUE(game.Enter(c.from, c.last, c.to));
        game.RunFor(0.45);
        EXPECT_EQ(game.State(), c.settlesIn);
        EXPECT_EQ(game.Canvas().HomeMenuShown(), c.shown.homeMenu);
        EXPECT_EQ(game.Visible("home/settings"), c.shown.homeMenu);
        EXPECT_EQ(game.Visible("hud/pause"), c.shown.hud);
        EXPECT_EQ(game.Visible("pause/window"), c.shown.pause);
        EXPECT_EQ(game.Visible("revive/window"), c.shown.revive);
        EXPECT_EQ(game.Visible("home/coin-display"), c.shown.coins);
    }
}

TEST(CanvasStates, TheHomeMenuButtonsComeWithTheSongsPlayed) {
    struct Case {
        int results;
        bool songs;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{7, true}}) {
        SCOPED_TRACE(c.results);
        CanvasSetup setup;
        setup.resultsShown = c.results;
        setup.songsHintPassed = true;
        CanvasGame game(setup);
        game.ToHomeMenu();
        EXPECT_EQ(game.Canvas().SongsButtonEnabled(), c.songs);
        EXPECT_EQ(game.Visible("home/songs"), c.songs);
        // The shop has no screen yet: its button stays away whatever was played.
        EXPECT_FALSE(game.Visible("home/skins"));
        EXPECT_TRUE(game.Visible("home/settings"));
        EXPECT_TRUE(game.TextVisible(CanvasMenuGameplay::kStartText));
    }
}

TEST(CanvasStates, SettingsAndSongsOpenOnlyOnceTheirStateIsAccepted) {
    struct Case {
        const char* button;
        bool duringHomeLock;
        GameState after;
    };
    const Case cases[] = {
        {"home/settings", true, GameState::Home},
        {"home/settings", false, GameState::Settings},
        {"home/songs", true, GameState::Home},
        {"home/songs", false, GameState::SelectSong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.duringHomeLock ? " while Home is locked" : " on the menu"));
        CanvasSetup setup;
        setup.resultsShown = 1;
        setup.songsHintPassed = true;
        CanvasGame game(setup);
        game.ToHomeMenu();
        if (c.duringHomeLock) {
            game.States().ChangeToHome(true);
            game.RunFor(0.1);
            ASSERT_TRUE(game.States().StateLocked());
        }
        ASSERT_TRUE(game.Tap(c.button));
        EXPECT_EQ(game.State(), c.after);
        const bool accepted = c.after != GameState::Home;
        // A refused change leaves the menu where it was; Settings hides it when it opens.
        if (std::string(c.button) == "home/settings") EXPECT_EQ(game.Canvas().HomeMenuShown(), !accepted);
        if (!accepted) EXPECT_TRUE(game.Canvas().HomeMenuShown());
    }
}

TEST(CanvasStates, TheSongsHintIsQueuedAtMostOnceAndNeverOncePassed) {
    struct Case {
        bool passed;
        bool byEnter;  // the keyboard's Enter instead of a tap
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        const bool passed = c.passed;
        SCOPED_TRACE(passed ? "passed" : c.byEnter ? "not passed yet, Enter" : "not passed yet, a tap");
        QueueManager::ClearForTests();
        CanvasSetup setup;
        setup.resultsShown = 1;
        setup.songsHintPassed = passed;
        CanvasGame game(setup);
        game.ToHomeMenu();
        game.RunFor(0.5);  // the songs button has slid in
        const std::shared_ptr<QueueAction> first = game.Canvas().IntroduceSongs();
        EXPECT_EQ(first != nullptr, !passed);
        EXPECT_EQ(game.TextVisible(CanvasMenuGameplay::kSongsHint), !passed);
        EXPECT_FALSE(game.Canvas().IntroduceSkin()) << "no skins button, no skins hint";
        if (passed) continue;
        EXPECT_FALSE(game.Canvas().HoldLineShown()) << "the hint stands in front of the start";

        // The hint's tap opens the songs, as the button does, and passes the hint.
        if (c.byEnter) {
            game.PressKey(Key::Enter);
        } else {
            ASSERT_TRUE(game.Tap("tutorial/hole"));
        }
        EXPECT_EQ(game.State(), GameState::SelectSong);
        EXPECT_TRUE(TutorialUI::IsTutorialPassed(SettingManager::Store(), TutorialID::Songs));
        // Back home: the hint is finished, the button appears again, nothing new is queued.
        game.States().ChangeToHome(true);
        game.RunFor(1.2);
        EXPECT_EQ(game.Canvas().IntroduceSongs(), first);
        EXPECT_TRUE(first->isFinished);
        EXPECT_TRUE(QueueManager::QueueActions().empty());
        EXPECT_FALSE(game.TextVisible(CanvasMenuGameplay::kSongsHint));
        EXPECT_TRUE(game.Visible("home/songs"));
    }
    QueueManager::ClearForTests();
}

TEST(CanvasStates, TheBuiltInPlayerIsNotStoppedByAHintItCannotTap) {
    QueueManager::ClearForTests();
    CanvasSetup setup;
    setup.resultsShown = 1;
    setup.songsHintPassed = false;
    setup.autoplay = true;
    CanvasGame game(setup);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, 10));
    EXPECT_FALSE(game.Canvas().IntroduceSongs());
    EXPECT_FALSE(TutorialUI::IsTutorialPassed(SettingManager::Store(), TutorialID::Songs)) << "left for a person";
    QueueManager::ClearForTests();
}

}  // namespace
}  // namespace mivo::canvas_test

namespace mivo::canvas_test {
namespace {

TEST(CanvasKeys, TheHomeMenuTakesTheKeysOnlyOnceAskedAndEnterPressesItsButton) {
    struct Case {
        const char* name;
        Key ask;  // the key that moves onto the menu; Key::Count: none
        GameState after;
    };
    const Case cases[] = {
        {"the arrows stay the cats'", Key::Count, GameState::Playing},
        {"Tab moves onto the menu", Key::Tab, GameState::Settings},
        {"the pad's d-pad too", Key::PadDown, GameState::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasGame game;
        game.ToHomeMenu();
        if (c.ask != Key::Count) {
            game.PressKey(c.ask);
            EXPECT_TRUE(game.Ui().FocusRingShown());
            EXPECT_EQ(game.Ui().Focused(), game.Ui().FindVisibleById("home/settings"));
            game.PressKey(Key::Enter);
        } else {
            game.Keys(Key::A, Key::Right, true);  // Right is an arrow: the right cat's
            game.RunFor(0.3);
        }
        EXPECT_EQ(game.State(), c.after);
    }
}

}  // namespace
}  // namespace mivo::canvas_test
