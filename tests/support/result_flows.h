#pragma once
// The player's ways on from the end of a round, through the result and next-song
// windows as a player meets them (taps, or the keys), on either backend.
#include <gtest/gtest.h>

#include <string>

#include "support/game_driver.h"

namespace mivo::test_support {

// Seconds from the end of a round until the result window offers its buttons: a
// failed round's 1.5 s, the longest count (2.5 s), the wait after it (1.5 s), the
// progress bar and the offer's appearance; with room for a loaded machine.
constexpr double kResultOfferWithin = 10.0;

// After a completed song: Next on the result window, then Play on the next-song
// window (which names `expectedName` when given); the round restarts with the next song.
inline void GoOnToTheNextSong(GameDriver& game, const std::string& expectedName = "") {
    ASSERT_TRUE(game.RunUntil([&] { return game.UiVisible("result/next"); }, kResultOfferWithin))
        << game.UiTextsShown();
    game.RunFor(0.5);  // the offer's appearance
    ASSERT_TRUE(game.TapUi("result/next"));
    ASSERT_TRUE(game.RunUntilState(GameState::NextSong, 2.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.UiVisible("next-song/play"); }, 2.0));
    game.RunFor(0.5);  // the window's appearance
    if (!expectedName.empty()) {
        EXPECT_EQ(game.UiTextOf("next-song/name"), expectedName);
    }
    ASSERT_TRUE(game.TapUi("next-song/play"));
    ASSERT_TRUE(game.RunUntilState(GameState::Restart, 2.0));
}

// The replay offer of the result window, pressed with Enter once the focus is on it.
inline void ReplayWithEnter(GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.UiFocused("result/replay"); }, kResultOfferWithin))
        << game.UiTextsShown();
    game.PressKey(Key::Enter);
    ASSERT_TRUE(game.RunUntilState(GameState::Restart, 2.0));
}

}  // namespace mivo::test_support
