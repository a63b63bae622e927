#pragma once
// The gameplay canvas's windows as a player meets them, on both backends: a miss
// with no life left, revived by watching our own rewarded ad; and a pause by the
// HUD's button, resumed after the 3-2-1 count.
#include <gtest/gtest.h>

#include "core/setting_manager.h"
#include "services/ads/ads_manager.h"
#include "support/game_driver.h"
#include "support/play_flows.h"
#include "ui/screens/pause_screen.h"
#include "ui/screens/revive_screen.h"

namespace mivo::test_support {

inline void FlowMissThenReviveByAd(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    SettingManager::SetInt(SettingName::LifeCount, 1);
    game.RunFor(0.05);
    ASSERT_NE(game.Player(), nullptr);
    game.Player()->steer = false;  // the fingers stay down, the cats stay put: a note falls
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntilState(GameState::ShowRevive, kSongWithin));
    game.RunFor(0.4);
    EXPECT_TRUE(game.UiTextVisible(ReviveScreen::kTitle));
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(game.RunUntilAnswered([&] { return ads->IsInitialized(); }, 10.0));

    ASSERT_TRUE(game.TapUi("revive/revive"));
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible("Reward in 5")) << "our own rewarded ad shows over the offer";
    const double frozenAt = game.SongClock();
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("Reward earned!"); }, 8.0));
    EXPECT_NEAR(game.SongClock(), frozenAt, 0.05) << "the song stood still under the ad";
    ASSERT_TRUE(game.TapUi("Continue"));
    ASSERT_TRUE(game.RunUntilState(GameState::Revive, 1.0));
    EXPECT_EQ(game.Lives(), 1) << "the lives came back with the reward";
    game.RunFor(0.3);
    EXPECT_FALSE(game.UiTextVisible(ReviveScreen::kTitle));

    game.Player()->steer = true;
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin)) << "the revived song goes on when held";
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, kSongWithin));
    EXPECT_EQ(game.Lives(), 1);
}

inline void FlowPauseThenResumeWithCount(GameDriver& game) {
    game.StartGame(/*autoplay=*/true);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, kStartWithin));
    ASSERT_TRUE(game.RunUntil([&] { return game.SongClock() > 2.5; }, kStartWithin));
    const int score = game.Score();
    ASSERT_TRUE(game.TapUi("hud/pause"));
    ASSERT_EQ(game.State(), GameState::Paused);
    game.RunFor(0.3);
    EXPECT_TRUE(game.UiTextVisible(PauseScreen::kTitle));

    // Enter presses Resume, where the window put the keyboard's focus.
    game.PressKey(Key::Enter);
    ASSERT_TRUE(game.RunUntilState(GameState::Resume, 2.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("3"); }, 4.0)) << "the count after the rewind";
    EXPECT_EQ(game.State(), GameState::Resume) << "the held sides wait for the count";
    ASSERT_TRUE(game.RunUntil([&] { return game.UiTextVisible("1"); }, 3.0));
    EXPECT_EQ(game.State(), GameState::Resume);
    ASSERT_TRUE(game.RunUntilState(GameState::Playing, 3.0));
    EXPECT_GE(game.Score(), score);
    ASSERT_TRUE(game.RunUntilState(GameState::Complete, kSongWithin));
    EXPECT_EQ(game.Lives(), 3) << "the song went on and every note was eaten";
}

}  // namespace mivo::test_support
