// The windows of a round: the pause button and its gating, the pause window
// with its count, the revive offer on real time with its reward paid once, the
// back key, and the numbers they show.
#include <gtest/gtest.h>

#include "app/ui_gallery_scene.h"
#include "canvas_fixture.h"
#include "platform/log/platform_log.h"
#include "services/ads/ads_manager.h"
#include "platform/engine/world.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/ui_image.h"
#include "ui/frame_rate_monitor.h"

namespace mivo::canvas_test {
namespace {

// Each case plays for a second, moves on by a state request if it has one, and then clicks. The
// handler is called directly instead of through Tap, so the click arrives even in states where the
// button cannot be pressed on screen.
TEST(CanvasWindows, ThePauseButtonOpensThePauseWindowOnlyWhenTheGameReallyPaused) {
    struct Case {
        const char* name;
        GameState enter;  // from Playing; None: stay in Playing
        GameState after;
        bool window;
    };
    const Case cases[] = {
        {"playing", GameState::None, GameState::Paused, true},
        {"missed", GameState::Missed, GameState::Missed, false},
        {"revive offer", GameState::ShowRevive, GameState::ShowRevive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasGame game;
        ASSERT_NO_FATAL_FAILURE(game.StartPlaying(1.0));
        // The request goes through the state machine's own rules, so the case fails here if play
        // could not have led to that state.
        if (c.enter != GameState::None) ASSERT_TRUE(StatesManagerTestPeer::Request(game.States(), c.enter));
        game.RunFor(0.1);
        // The capture starts after the state change, and the level is raised only around the
        // click, so a refusal in the log can come only from the click itself.
        ScopedLogCapture log;
        GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
        game.Canvas().gameplayUI->Pausebtn()->OnPauseButtonClicked();
        GameSystem::SetConfiguredLogLevel(LogLevel::None);
        EXPECT_FALSE(log.Contains("Cannot change state")) << "a tap that cannot pause asks nothing";
        game.RunFor(0.4);
        EXPECT_EQ(game.State(), c.after);
        EXPECT_EQ(game.Pause().IsShown(), c.window);
        EXPECT_EQ(game.Visible("pause/window"), c.window);
    }
}

// Tests the canvas's own check, apart from the button and its window. The first five states are
// those where a pause is honoured; the others must be left as they are.
TEST(CanvasWindows, APauseClickIsHonouredInTheSupportedStatesOnly) {
    struct Case {
        GameState state;
        bool pauses;
    };
    const Case cases[] = {
        {GameState::Playing, true},  {GameState::ActionPhase, true}, {GameState::Continue, true},
        {GameState::Resume, true},   {GameState::Restart, true},     {GameState::Missed, false},
        {GameState::ShowRevive, false}, {GameState::Complete, false}, {GameState::Home, false},
    };
    CanvasGame game;
    game.ToHomeMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The state is set outright, which is why one game can serve all cases: whatever the last
        // click did is overwritten here.
        StatesManagerTestPeer::PutInState(game.States(), c.state, GameState::ActionPhase);
        game.Canvas().OnPauseClick();
        EXPECT_EQ(game.State() == GameState::Paused, c.pauses);
    }
}

// Two seconds are played first so that there is something to rewind. Resume then has two parts,
// the rewind with no number and the count, and play is held back through both.
TEST(CanvasWindows, ResumeCountsThreeTwoOneAfterTheRewindBeforePlayGoesOn) {
    CanvasGame game;
    ASSERT_NO_FATAL_FAILURE(game.StartPlaying(2.0));
    game.PressKey(Key::Back);
    ASSERT_EQ(game.State(), GameState::Paused);
    game.RunFor(0.3);
    ASSERT_TRUE(game.Tap("pause/resume"));
    EXPECT_EQ(game.State(), GameState::Resume);
    EXPECT_TRUE(game.Pause().HoldsPlayBack()) << "held back from the moment Resume was pressed";
    // The rewind first (the sides are still held): nothing starts, no number yet;
    // the count begins with the rewind's end.
    ASSERT_TRUE(game.run->RunUntil([&] { return game.Pause().CountShown() != 0; }, 3.0));
    EXPECT_EQ(game.State(), GameState::Resume);
    // Each number shows its second, and play goes on after the last.
    std::vector<int> seen;
    // The predicate also records: a number stays up for many frames, so it is stored only when it
    // differs from the last one, and 3, 3, 2, 2, 1 becomes 3, 2, 1. The 0 between numbers is
    // skipped. If play never resumes, the run ends after 6 s and the state check below fails.
    game.run->RunUntil(
        [&] {
            const int shown = game.Pause().CountShown();
            if (shown != 0 && (seen.empty() || seen.back() != shown)) seen.push_back(shown);
            return game.State() == GameState::Playing;
        },
        6.0);
    EXPECT_EQ(game.State(), GameState::Playing);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(game.Pause().HoldsPlayBack());
}

// Follows one offer from start to end: the countdown with game time stopped, an ad closed early, a
// second ad watched to its reward, and the return to play. The order matters, since each part
// starts from the state the one before left.
TEST(CanvasWindows, TheReviveOfferRunsOnRealTimeAndItsRewardIsPaidOnce) {
    CanvasSetup setup;
    // With one life the first miss already leads to the revive offer.
    setup.lives = 1;
    CanvasGame game(setup);
    ASSERT_NO_FATAL_FAILURE(game.StartPlaying(0));
    ASSERT_TRUE(game.RunUntilState(GameState::ShowRevive, 25));
    game.RunFor(0.05);
    EXPECT_TRUE(game.TextVisible(ReviveScreen::kTitle));
    EXPECT_TRUE(game.Visible("revive/timer"));
    // A scale of 0 stops game time while the host's virtual time goes on. The 0.05 s before it and
    // the 2 s after make the 2.05 s expected below.
    game.GetEngine().GetTime().SetTimeScale(0);
    game.RunFor(2.0);
    EXPECT_NEAR(game.Revive().RemainingTime(), ReviveScreen::kCountDownSeconds - 2.05, 0.05)
        << "the countdown goes on while the game's time stands";
    // The timer rounds to whole seconds, so "3" stands for anything from 2.5 up to just under 3.5
    // s left.
    EXPECT_TRUE(game.TextVisible("3"));
    const auto* bar = dynamic_cast<const UiImage*>(game.Ui().FindVisibleById("revive/bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->fillAmount, (ReviveScreen::kCountDownSeconds - 2.05f) / ReviveScreen::kCountDownSeconds, 0.02f)
        << "the bar drains with the seconds";
    game.GetEngine().GetTime().SetTimeScale(1);
    // The revive button needs an ad to show, so the ads manager must have finished starting; the
    // offer's countdown goes on during the wait.
    ASSERT_TRUE(game.run->RunUntil([] { return AdsManager::Instance() && AdsManager::Instance()->IsInitialized(); }, 5));

    // An ad closed before its reward: the offer stays, frozen; Revive again.
    ASSERT_TRUE(game.Tap("revive/revive"));
    game.RunFor(1.0);
    ASSERT_TRUE(game.TextVisible("Reward in 4")) << "our own rewarded ad shows";
    // Read while the ad is up and compared again a second after it closed, so the countdown must
    // stand still both during the ad and afterwards.
    const float frozen = game.Revive().RemainingTime();
    // Here the back key closes the ad and must not reach the offer underneath, where it would fail
    // the song.
    game.PressKey(Key::Back);
    game.RunFor(1.0);
    EXPECT_EQ(game.State(), GameState::ShowRevive);
    EXPECT_TRUE(game.Revive().IsShown());
    EXPECT_FLOAT_EQ(game.Revive().RemainingTime(), frozen);
    EXPECT_EQ(game.StoredCount("song_revive"), 0);

    // The same offer must serve a second try; this time the ad is left to run until its reward.
    ASSERT_TRUE(game.Tap("revive/revive"));
    ASSERT_TRUE(game.run->RunUntil([&] { return game.TextVisible("Reward earned!"); }, 8));
    game.RunFor(0.1);
    EXPECT_EQ(game.State(), GameState::Revive);
    EXPECT_EQ(game.StoredCount("song_revive"), 1);
    // Tapped by its label. The two seconds after it give a second payment time to show up in the
    // counter, which must stay at 1.
    ASSERT_TRUE(game.Tap("Continue"));
    game.RunFor(2.0);
    EXPECT_EQ(game.StoredCount("song_revive"), 1) << "one reward, one revive";
    // The offer came with no lives left, so the revive has given exactly one.
    EXPECT_EQ(CurrentPlaySummary().lives, 1);
    EXPECT_FALSE(game.Revive().IsShown());
}

// The three ways out of the offer must end alike: the song failed, the lives still 0 and the back
// key let go.
TEST(CanvasWindows, SkipAndTheEndOfTheCountdownFailTheSongWithoutGivingLivesBack) {
    struct Case {
        const char* how;
    };
    for (const Case c : {Case{"skip"}, Case{"back key"}, Case{"countdown"}}) {
        SCOPED_TRACE(c.how);
        CanvasSetup setup;
        setup.lives = 1;
        CanvasGame game(setup);
        ASSERT_NO_FATAL_FAILURE(game.StartPlaying(0));
        ASSERT_TRUE(game.RunUntilState(GameState::ShowRevive, 25));
        game.RunFor(0.3);
        const std::string how = c.how;
        if (how == "skip") ASSERT_TRUE(game.Tap("revive/skip"));
        if (how == "back key") game.PressKey(Key::Back);
        // The 0.3 s already run and the 0.1 s below take this past the end of the countdown, so
        // the case does not hang on its last frame.
        if (how == "countdown") game.RunFor(ReviveScreen::kCountDownSeconds);
        game.RunFor(0.1);
        EXPECT_EQ(game.State(), GameState::Failed);
        EXPECT_EQ(CurrentPlaySummary().lives, 0);
        EXPECT_FALSE(game.Revive().IsShown());
        EXPECT_FALSE(game.ListensToBackKey(&game.Revive()));
    }
}

// The canvas listens all through play, while a window joins the listeners when it opens and leaves
// when it closes. The second half checks that Back in play pauses even after a life was lost.
TEST(CanvasWindows, ScreensHoldTheBackKeyOnlyWhileShown) {
    CanvasGame game;
    ASSERT_NO_FATAL_FAILURE(game.StartPlaying(1.5));
    EXPECT_FALSE(game.ListensToBackKey(&game.Pause()));
    EXPECT_FALSE(game.ListensToBackKey(&game.Revive()));
    EXPECT_TRUE(game.ListensToBackKey(&game.Canvas()));

    game.PressKey(Key::Back);
    ASSERT_EQ(game.State(), GameState::Paused);
    EXPECT_TRUE(game.ListensToBackKey(&game.Pause()));
    ASSERT_TRUE(game.Tap("pause/resume"));
    // Checked right after the tap, while the resume is still counting: the window gives the key up
    // at once, not when play goes on.
    EXPECT_FALSE(game.ListensToBackKey(&game.Pause()));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, 8));

    // A miss costs a life; the back key in play pauses and never goes Home (which
    // would refill the lives).
    game.Keys(Key::A, Key::Left, true);
    game.run->RunUntil([] { return CurrentPlaySummary().lives < 3; }, 20);
    const int lives = CurrentPlaySummary().lives;
    // The run above may end by its time limit with no miss, which would make the lives check below
    // prove nothing, so the test stops here in that case.
    ASSERT_LT(lives, 3);
    // The miss takes the game out of Playing for a while; the back key is to be tried once play
    // has come back.
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, 10));
    game.RunFor(0.5);
    game.PressKey(Key::Back);
    EXPECT_EQ(game.State(), GameState::Paused);
    EXPECT_EQ(CurrentPlaySummary().lives, lives);
    EXPECT_FALSE(game.TextVisible(CanvasMenuGameplay::kQuitTitle));
}

// Back asks to quit only on the home menu. The other two cases press it in states that must not
// bring up the question, and the first goes on to confirm and checks that the engine was asked to
// quit.
TEST(CanvasWindows, TheBackKeyAsksToQuitOnTheHomeMenuOnly) {
    struct Case {
        const char* where;
        bool asks;
    };
    for (const Case c : {Case{"home menu", true}, Case{"missed", false}, Case{"after a restart", false}}) {
        SCOPED_TRACE(c.where);
        CanvasGame game;
        game.ToHomeMenu();
        const std::string where = c.where;
        if (where == "missed") game.Enter(GameState::Playing, GameState::ActionPhase, GameState::Missed);
        if (where == "after a restart") {
            game.Enter(GameState::Failed, GameState::ShowRevive, GameState::Restart);
            // ActionPhase is the home menu's state as well, but here Restart comes before it
            // instead of Home, and that difference alone must keep the question away.
            game.Enter(GameState::ActionPhase, GameState::Restart, GameState::ActionPhase);
        }
        game.PressKey(Key::Back);
        game.RunFor(0.3);
        EXPECT_EQ(game.TextVisible(CanvasMenuGameplay::kQuitMessage), c.asks);
        if (!c.asks) continue;
        ASSERT_TRUE(game.Tap("popup/ok"));
        game.RunFor(0.3);
        EXPECT_TRUE(game.GetEngine().QuitRequested());
    }
}

// The run stops as soon as Home is reached, before the action phase, so the gallery loads while
// the game is still at Home and a second request for Home would be refused and logged.
TEST(CanvasWindows, TheGalleryOpenedOverAFreshHomeAsksForNoRefusedChange) {
    CanvasGame game;
    ASSERT_TRUE(game.RunUntilState(GameState::Home, 5));
    ScopedLogCapture log;
    GameSystem::SetConfiguredLogLevel(LogLevel::Verbose);
    // The scene is loaded by name, so it has to be registered first.
    RegisterUiGalleryScene(game.GetEngine());
    game.GetEngine().Scenes().LoadScene(kUiGallerySceneName);
    game.RunFor(0.2);
    GameSystem::SetConfiguredLogLevel(LogLevel::None);
    EXPECT_FALSE(log.Contains("Cannot change state")) << "already at Home: nothing to ask";
}

// Halves go up, 4.5 to "5" and 0.5 to "1", and a time just below zero shows "0" with no minus
// sign. Plain printf rounding would give "4" for 4.5 and "-0" for -0.2.
TEST(CanvasNumbers, TheReviveTimerShowsWholeSecondsRounded) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{5.0f, "5"}, {4.51f, "5"}, {4.5f, "5"}, {4.49f, "4"}, {0.5f, "1"},
                          {0.49f, "0"}, {0.0f, "0"}, {-0.2f, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ReviveScreen::FormatRemaining(c.seconds), c.shown) << c.seconds;
    }
}

TEST(CanvasNumbers, TheFrameRateIsRoundedToWholeFrames) {
    struct Case {
        int frames;
        float seconds;
        const char* shown;
    };
    // 15 frames in 0.507 s are 29.6 a second and show as 30. With no time measured there is
    // nothing to divide by, so dashes stand in for the number.
    const Case cases[] = {{30, 0.5f, "60 fps"}, {15, 0.507f, "30 fps"}, {29, 0.5f, "58 fps"}, {1, 0.0f, "-- fps"}};
    for (const Case& c : cases) EXPECT_EQ(FrameRateMonitor::Format(c.frames, c.seconds), c.shown);
}

}  // namespace
}  // namespace mivo::canvas_test

namespace mivo::canvas_test {
namespace {

// All four combinations are run, because either switch alone must leave the display hidden.
TEST(CanvasDebugDisplays, TheFrameRateShowsInAdminModeWithItsSettingOnly) {
    struct Case {
        bool admin, stats, shown;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, false}, Case{true, false, false},
                         Case{true, true, true}}) {
        SCOPED_TRACE(std::string(c.admin ? "admin" : "player") + (c.stats ? ", stats on" : ", stats off"));
        CanvasSetup setup;
        setup.settings = [c] {
            SettingManager::SetBool(SettingName::AdminMode, c.admin);
            SettingManager::SetBool(SettingName::ShowPerformanceStats, c.stats);
        };
        CanvasGame game(setup);
        game.ToHomeMenu();
        EXPECT_EQ(game.Canvas().FrameRateShown(), c.shown);
        if (c.shown) {
            // The number is measured over time, so the display gets a second of frames before its
            // text is read.
            game.RunFor(1.0);
            EXPECT_TRUE(game.TextVisible("60 fps")) << "the headless host steps 60 frames a second";
        }
    }
}

}  // namespace
}  // namespace mivo::canvas_test

namespace mivo::canvas_test {
namespace {

// Runs the same song with the setting off and on, then goes home to check that the display does
// not outlast play.
TEST(CanvasDebugDisplays, TheSongTimeShowsWhilePlayingWithItsSettingOnly) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        CanvasSetup setup;
        setup.settings = [on] { SettingManager::SetBool(SettingName::ShowSongTime, on); };
        setup.autoplay = true;  // no miss interrupts the song
        CanvasGame game(setup);
        ASSERT_TRUE(game.RunUntilState(GameState::Playing, 10));
        game.RunFor(3.0);
        // The object is found in both cases: the setting decides whether it is active, not whether
        // it exists.
        const GameObject* display = game.GetEngine().GetWorld().FindByName("SongTime");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->ActiveInHierarchy(), on);
        if (on) {
            const TextRenderer* text = display->GetComponent<TextRenderer>();
            ASSERT_NE(text, nullptr);
            // rfind with position 0 is a test for a prefix. About three seconds into the song the
            // text must start with "00:0", and the last digit is left open.
            EXPECT_EQ(text->text.rfind("00:0", 0), 0u) << text->text;
        }
        game.States().PauseGame();
        game.States().ChangeToHome(true);
        game.RunFor(0.1);
        ASSERT_EQ(game.State(), GameState::Home);
        EXPECT_FALSE(display->ActiveInHierarchy()) << "gone at home";
    }
}

}  // namespace
}  // namespace mivo::canvas_test
