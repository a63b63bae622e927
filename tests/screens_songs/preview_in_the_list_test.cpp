// A preview in the song list plays the music from the song's preview start; the
// notes never move with it, and the round that follows starts from the beginning.

#include "../playback/song_player_fixture.h"

namespace mivo::test_support {
namespace {

// The list closes by going Home (its Back and its Play) or straight into ActionPhase.
class PreviewInTheList : public SongPlayerFixture, public testing::WithParamInterface<GameState> {};

TEST_P(PreviewInTheList, MovesNoNoteAndTheNextRoundStartsFromTheBeginning) {
    const GameState leaveTo = GetParam();
    {
        ASSERT_NO_FATAL_FAILURE(ReachActionPhase(Local("long", longSongPath)));
        const double resetClock = Player().GetSongClock();
        Machine().ChangeToSelectSongState();
        ASSERT_EQ(State(), GameState::SelectSong);
        Player().PreviewSong(Local("long", longSongPath, 30.0f));
        ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
        host->RunUntil(Now() + 1.0);
        EXPECT_GT(Player().GetSongTime(), 30.5) << "the preview plays from its start";
        EXPECT_DOUBLE_EQ(Player().GetSongClock(), resetClock) << "the notes stay where the reset put them";
        EXPECT_FALSE(Player().Clock().running);

        if (leaveTo == GameState::Home) Machine().ChangeToHome(true);
        else Machine().ChangeToActionPhase(false);
        ASSERT_TRUE(RunUntilTrue([&] { return State() == GameState::ActionPhase; }));
        EXPECT_EQ(Player().GetSongTime(), 0.0);
        Machine().StartPlaying();
        ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
        host->RunUntil(Now() + 0.5);
        EXPECT_LT(Player().GetSongTime(), 1.0) << "the round starts at the song's beginning, not mid-song";
        EXPECT_NEAR(Player().GetSongClock(), Player().GetSongTime(), 1e-9) << "the clock follows the music again";
    }
}

INSTANTIATE_TEST_SUITE_P(LeftBy, PreviewInTheList, testing::Values(GameState::ActionPhase, GameState::Home),
                         [](const testing::TestParamInfo<GameState>& info) {
                             return std::string(GameStateName(info.param));
                         });

}  // namespace
}  // namespace mivo::test_support
