#pragma once
// The flows of play a person goes through in the first minutes, written once and
// run on both backends (headless in tests/e2e, the window under Xvfb in
// tests/window): finish the song and go on to the next, lose every life and play
// again, miss and go on, leave the game and come back, and the back key. Each
// drives the real input path (keys, focus changes) and checks what the player
// sees: states, score, lives, the texts on screen and the song's clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cats/gameplay_scene_manager.h"
#include "cats/scores_manager.h"
#include "core/setting_manager.h"
#include "support/flow_song.h"
#include "support/game_driver.h"
#include "support/png_pixel.h"
#include "support/result_flows.h"
#include "support/temp_folder.h"
#include "ui/popup_manager.h"
#include "ui/screens/canvas_menu_gameplay.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/revive_screen.h"

namespace mivo::test_support {

// Seconds of the game's real time a step may take at most. The window runs on
// the real clock, and a loaded machine (the whole suite at once) slows its first
// frames and its audio thread; in a healthy run every step is far shorter.
constexpr double kStartWithin = 10.0;
constexpr double kSongWithin = 25.0;

// Both sides held: A for the left cat, Right for the right cat.
inline void HoldBoth(GameDriver& game) { game.Hold(Key::A, Key::Right); }
inline void ReleaseBoth(GameDriver& game) { game.Release(Key::A, Key::Right); }

// The song finished: the result window counts the score into coins on a fresh
// install, the character earned by playing fills a step, and Next leads to the
// next-song window, whose Play starts the other song from its start.
inline void FlowCompleteThenNext(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    // The last note is eaten at 5 s; the end follows 3 s later. Both sides go down
    // before the end and stay down through it: a hold skips nothing of the result.
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    ASSERT_EQ(game.State(), GameState::Playing);
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.VisibleText("WellDone"), "Song complete!");
    EXPECT_EQ(game.Lives(), 3);
    const int score = game.Score();
    EXPECT_EQ(score, FlowSongAssets::kNoteCount);
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible(ResultScreen::messageWin); }, 2.0));
    game.RunFor(0.5);
    EXPECT_EQ(game.State(), GameState::Complete) << "the hold kept through the end replays nothing";
    ReleaseBoth(game);

    ASSERT_TRUE(game.RunUntil([&] { return game.UiVisible("result/next"); }, kResultOfferWithin))
        << game.UiTextsShown();
    EXPECT_EQ(game.UiTextOf("result/score"), std::to_string(score));
    EXPECT_EQ(game.UiTextOf("result/coins.number"), std::to_string(score)) << "a fresh install's coins: the score";
    EXPECT_TRUE(game.UiTextVisible(ResultScreen::messageProgression));
    ASSERT_NO_FATAL_FAILURE(GoOnToTheNextSong(game, "Flow Other"));
    ASSERT_TRUE(game.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == FlowSongAssets::kOtherSongId; },
                              kStartWithin))
        << "the next song's audio arrives";
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_LT(game.SongClock(), 0.5) << "the next song starts from its start";
    EXPECT_EQ(game.Score(), 0);
    // Two seconds into it the song is where it should be, and the notes that
    // reached the cats were eaten.
    game.RunFor(2.0);
    EXPECT_EQ(game.State(), GameState::Playing);
    EXPECT_LT(game.SongClock(), 2.5);
    EXPECT_EQ(game.Lives(), 3);
}

inline void FlowFailThenReplay(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    SettingManager::SetInt(SettingName::LifeCount, 1);
    game.RunFor(0.05);
    ASSERT_NE(game.Player(), nullptr);
    game.Player()->steer = false;  // the fingers stay down but the cats stay put
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntilState(GameState::ShowRevive, kSongWithin));
    EXPECT_EQ(game.Lives(), 0);
    EXPECT_EQ(game.VisibleText("MissLabel"), "Miss");
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible(ReviveScreen::kTitle)) << "the revive offer shows";
    ASSERT_TRUE(game.RunUntilState(GameState::Failed, ReviveScreen::kCountDownSeconds + 1.0));

    // The result window, with the keys alone: the focus lands on Replay as the
    // offer appears, and Enter presses it.
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible(ResultScreen::messageLose); }, 3.0));
    EXPECT_EQ(game.State(), GameState::Failed);
    ASSERT_NO_FATAL_FAILURE(ReplayWithEnter(game));
    EXPECT_FALSE(game.UiVisible("result/replay"));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_EQ(game.Lives(), 1);
    EXPECT_EQ(game.Score(), 0);
}

inline void FlowMissThenContinue(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    EXPECT_FALSE(game.UiTextVisible(CanvasMenuGameplay::kStartText)) << "the game does not listen yet";
    // Held before the game listens: A and Left park both cats on the left of
    // their halves, so a right-hand note falls.
    game.Hold(Key::A, Key::Left);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin)) << "a hold begun early starts the song";
    ASSERT_TRUE(game.RunUntilState(GameState::Missed, kSongWithin));
    EXPECT_EQ(game.Lives(), 2);
    EXPECT_EQ(game.VisibleText("MissLabel"), "Miss");
    // No song runs to pause while the miss holds play, and this is not the home
    // menu: the back key changes nothing (no pause, no quit question).
    game.PressBack();
    EXPECT_EQ(game.State(), GameState::Missed);
    EXPECT_FALSE(game.UiTextVisible(CanvasMenuGameplay::kQuitTitle));
    EXPECT_FALSE(game.UiTextVisible(PauseScreen::kTitle));
    ASSERT_TRUE(game.RunUntilState(GameState::Continue, 5.0));
    // The hold kept through the miss and the rewind goes on.
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_EQ(game.Lives(), 2);
    EXPECT_FALSE(game.UiTextVisible(CanvasMenuGameplay::kContinueText));
    game.Release(Key::A, Key::Left);
}

inline void FlowFocusLossThenResume(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 2.5; }, kStartWithin));
    game.Focus(false);
    game.RunFor(0.3);
    EXPECT_EQ(game.State(), GameState::Playing) << "nothing changes while away";
    const double frozenAt = game.SongClock();
    game.RunFor(0.5);
    EXPECT_NEAR(game.SongClock(), frozenAt, 0.05) << "the song stands still while away";

    game.Focus(true);
    ASSERT_TRUE(game.RunUntilState(GameState::Paused, 2.0));
    game.RunFor(0.3);
    EXPECT_EQ(game.State(), GameState::Paused) << "only the player goes on";
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible(PauseScreen::kTitle));

    ASSERT_TRUE(game.TapUi("pause/resume"));
    ASSERT_TRUE(game.RunUntilState(GameState::Resume, 2.0));
    game.RunFor(0.3);
    EXPECT_FALSE(game.UiTextVisible(PauseScreen::kTitle));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, kSongWithin));
    EXPECT_EQ(game.Lives(), 3) << "the song went on and every note was eaten";
}

inline void FlowBackKeyPausesAndQuits(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    game.RunFor(0.7);
    // On the home menu the back key asks to quit; a second press closes the question.
    game.PressBack();
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible(CanvasMenuGameplay::kQuitMessage));
    game.PressBack();
    game.RunFor(0.3);
    EXPECT_FALSE(game.UiTextVisible(CanvasMenuGameplay::kQuitMessage));
    EXPECT_FALSE(game.GetEngine().QuitRequested());
    EXPECT_EQ(game.State(), GameState::ActionPhase);

    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 0.5; }, kStartWithin));
    game.PressBack();
    EXPECT_EQ(game.State(), GameState::Paused);
    game.RunFor(0.5);
    EXPECT_TRUE(game.UiTextVisible(PauseScreen::kTitle));
    EXPECT_EQ(game.State(), GameState::Paused) << "the keys held when pausing do not resume";

    // The back key on the pause window resumes, after the count, with the keys still held.
    game.PressBack();
    ASSERT_TRUE(game.RunUntilState(GameState::Resume, 2.0));
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ReleaseBoth(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 0.5; }, kStartWithin));

    // Home from the pause window, then the back key and OK quit.
    game.PressBack();
    ASSERT_EQ(game.State(), GameState::Paused);
    game.RunFor(0.3);
    ASSERT_TRUE(game.TapUi("pause/home"));
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    game.RunFor(0.3);
    game.PressBack();
    game.RunFor(0.3);
    ASSERT_TRUE(game.UiTextVisible(CanvasMenuGameplay::kQuitTitle));
    EXPECT_FALSE(game.GetEngine().QuitRequested());
    ASSERT_TRUE(game.TapUi("popup/ok"));
    game.RunFor(0.3);
    EXPECT_TRUE(game.GetEngine().QuitRequested());
}

// A question answered by a tap and then with the keyboard before play, then a
// notice over the paused game with game time stopped (as an ad stops it), closed
// by the back key: the popups move in real time, the dimmed layer keeps the tap
// from the cats, and the back key goes to the popup in front, not to the game.
inline void FlowPopupsAnsweredByTapAndKeys(GameDriver& game) {
    game.StartGame(/*autoplay=*/false);
    ASSERT_TRUE(game.RunUntilState(GameState::ActionPhase, kStartWithin));
    game.RunFor(0.7);
    PopupManager* popups = PopupManager::Instance();
    ASSERT_NE(popups, nullptr) << "the app services make the popups";
    std::vector<std::string> heard;
    auto ask = [&] {
        popups->ShowConfirm("Quit game", "Do you want to quit the game?", [&] { heard.push_back("confirmed"); },
                            [&] { heard.push_back("closed"); });
        game.RunFor(0.3);
    };
    ask();
    {
        // Drawn over the field, which shows through dimmed, never black.
        TempFolder folder;
        std::string shot = folder.File("confirm.png");
        if (const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS")) shot = std::string(keep) + "/flow_confirm.png";
        ASSERT_TRUE(game.SaveScreenshot(shot));
        const std::optional<std::array<int, 3>> field = PixelOfPng(shot, 10, 10);
        ASSERT_TRUE(field.has_value());
        EXPECT_GT((*field)[0] + (*field)[1] + (*field)[2], 40);
        EXPECT_LT((*field)[0] + (*field)[1] + (*field)[2], 200);
    }
    EXPECT_TRUE(game.TapUi("Cancel"));
    game.RunFor(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(game.UiTextVisible("Quit game"));
    EXPECT_EQ(game.State(), GameState::ActionPhase) << "the game stays where it was";

    heard.clear();
    ask();
    EXPECT_TRUE(game.UiTextVisible("Quit game"));
    EXPECT_TRUE(game.UiTextVisible("Do you want to quit the game?"));
    game.PressKey(Key::Tab);    // shows the focus, on Cancel
    game.PressKey(Key::Right);  // to OK
    game.PressKey(Key::Enter);
    game.RunFor(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed"}));
    EXPECT_FALSE(game.UiTextVisible("Quit game"));
    EXPECT_EQ(game.State(), GameState::ActionPhase) << "the keys went to the popup, not to the cats";

    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ReleaseBoth(game);
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 0.5; }, kStartWithin));
    game.PressBack();
    ASSERT_EQ(game.State(), GameState::Paused);
    Time& time = game.GetEngine().GetTime();
    const float timeScale = time.TimeScale();
    time.SetTimeScale(0);
    popups->ShowNotice("Sorry", "Video ad is not available. Please try again later!",
                       [&] { heard.push_back("notice closed"); });
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible("Video ad is not available. Please try again later!"));
    game.PressBack();
    game.RunFor(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"confirmed", "notice closed"}));
    EXPECT_FALSE(game.UiTextVisible("Sorry"));
    EXPECT_EQ(game.State(), GameState::Paused) << "the back key closed the notice only";
    time.SetTimeScale(timeScale);
    EXPECT_TRUE(game.UiTextVisible(PauseScreen::kTitle)) << "the pause window stays under the notice";
    EXPECT_FALSE(game.GetEngine().QuitRequested());
}

// Half way through a song the player pauses, goes home and picks another song:
// it plays from its start with a fresh score and full lives, to its end, and its
// best score is its own.
inline void FlowSongChangeMidSong(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    // Three of the six notes eaten (2.0, 2.6, 3.2 s).
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 3.4; }, kSongWithin));
    ASSERT_GT(game.Score(), 0);
    game.PressBack();
    ASSERT_EQ(game.State(), GameState::Paused);

    game.ChangeSong(FlowSongAssets::kOtherSongId);
    EXPECT_EQ(game.Score(), 0) << "the score starts over with the new song";
    ASSERT_TRUE(game.RunUntil([] { return Mivo_SongPlayer::LoadedSongId() == FlowSongAssets::kOtherSongId; },
                              kStartWithin))
        << "the new song's audio arrives";
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    EXPECT_LT(game.SongClock(), 0.5) << "the new song starts from its start";
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > FlowSongAssets::kLastNoteSeconds + 1.0; }, kSongWithin));
    HoldBoth(game);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, 10.0));
    EXPECT_EQ(game.VisibleText("WellDone"), "Song complete!");
    EXPECT_EQ(game.Lives(), 3);
    const int score = game.Score();
    EXPECT_EQ(score, FlowSongAssets::kNoteCount) << "every note of the new song, as from a fresh start";
    EXPECT_EQ(ScoresManager::GetHighScore(FlowSongAssets::kOtherSongId), score);
    EXPECT_EQ(ScoresManager::GetHighScore(FlowSongAssets::kSongId), ScoresManager::DEF_HIGHSCORE)
        << "the song left half way records nothing";
    ReleaseBoth(game);
}

}  // namespace mivo::test_support
