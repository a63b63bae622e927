// The next-song window: it proposes the song after the current one, plays it (a
// locked one after a rewarded video, granted once), Skip goes home, and with no
// song to propose it never shows.
#include <gtest/gtest.h>

#include "screens_results/results_fixture.h"
#include "ui/screens/play_button.h"

namespace mivo::results_test {
namespace {

// Ends a round of one song, then follows the window that proposes another through its buttons, the
// Back and Enter keys and the case of an empty proposal. The helper puts the state machine in
// NextSong and calls Show itself, since no handler is subscribed here to open the window on that
// state. The tests then read the outcome from the machine's state, the catalogue's current song,
// the unlock record, the chart loads and the list of back-key listeners.
class NextSongWindow : public ResultsTest {
protected:
    // A completed round of the first song, and the machine in NextSong with the window open.
    void OpenAfterARound() {
        ASSERT_NO_FATAL_FAILURE(EndRound(40));
        ASSERT_TRUE(StatesManagerTestPeer::Request(Machine(), GameState::NextSong));
        nextSong->Show();
        RunSeconds(0.6);  // its appearance
    }
    bool Listening() const {
        const auto& listeners = BackPressHandler::Listeners();
        return std::find(listeners.begin(), listeners.end(), nextSong) != listeners.end();
    }
};

TEST_F(NextSongWindow, PlayStartsTheProposedSongAtOnceOrAfterOneRewardedVideo) {
    struct Case {
        const char* unlockType;
        const char* label;
        int videos;
    } const cases[] = {{SongInfo::UNLOCK_FREE, PlayButton::PLAY, 0}, {SongInfo::UNLOCK_ADS, PlayButton::UNLOCK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockType);
        Fresh();
        UseSongs({Song(0, "first"), Song(1, "second", c.unlockType)});
        ASSERT_NO_FATAL_FAILURE(OpenAfterARound());
        ASSERT_TRUE(nextSong->IsShown());
        EXPECT_EQ(Shown("next-song/name"), "Song second");
        EXPECT_EQ(Shown("next-song/play/label"), c.label);
        EXPECT_TRUE(Listening());
        // Taken with the window already open, so the finished round's own load is not counted. The
        // last check compares against it: one more load is right, two would mean the doubled
        // reward started the song twice.
        const std::size_t loads = playback.charts.size();

        ASSERT_TRUE(Tap("next-song/play"));
        Step();
        EXPECT_EQ(script->rewardedShowCalls, c.videos);
        if (c.videos > 0) {
            EXPECT_EQ(State(), GameState::NextSong) << "nothing before the reward";
            EXPECT_FALSE(SongManager::IsSongUnlocked("second"));
            script->Reward();
            script->Reward();  // a provider that says it twice
            Step(2);
            script->CloseVideo();
            Step(2);
        }
        EXPECT_EQ(State(), GameState::Restart);
        EXPECT_FALSE(nextSong->IsShown());
        EXPECT_FALSE(Listening());
        EXPECT_EQ(catalogue->GetCurrentSong()->id, "second");
        EXPECT_TRUE(SongManager::IsSongUnlocked("second"));
        EXPECT_EQ(playback.charts.size(), loads + 1) << "the song's chart, once";
    }
}

TEST_F(NextSongWindow, SkipAndTheBackKeyGoHomeWithTheCurrentSong) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "Skip");
        Fresh();
        ASSERT_NO_FATAL_FAILURE(OpenAfterARound());
        // Tap returns a bool and PressKey nothing, so the cast gives both arms of the conditional
        // the same type. A tap that finds no button still fails the test, as the state then stays
        // NextSong.
        backKey ? PressKey(Key::Back) : static_cast<void>(Tap("next-song/skip"));
        EXPECT_EQ(State(), GameState::Home);
        EXPECT_FALSE(nextSong->IsShown());
        EXPECT_FALSE(Listening());
        EXPECT_EQ(catalogue->GetCurrentSong()->id, "first");
    }
}

TEST_F(NextSongWindow, WithNoSongToProposeItNeverShowsAndTheGameGoesHome) {
    UseSongs({Song(0, "only")});
    ASSERT_NO_FATAL_FAILURE(EndRound(40));
    ASSERT_TRUE(StatesManagerTestPeer::Request(Machine(), GameState::NextSong));
    nextSong->Show();
    // Read before a single frame runs, so Show itself has to send the game home. The 0.6 s that
    // follow would catch a window that still appears late.
    EXPECT_EQ(State(), GameState::Home) << "not left in NextSong with nothing on screen";
    RunSeconds(0.6);
    EXPECT_FALSE(nextSong->IsShown());
    EXPECT_FALSE(Visible("next-song/play"));
    EXPECT_FALSE(Listening());
}

TEST_F(NextSongWindow, EnterPlaysOnceTheWindowIsIn) {
    ASSERT_NO_FATAL_FAILURE(OpenAfterARound());
    // Enter acts on the focused control, so the focus is asserted first.
    ASSERT_EQ(Ui().Focused(), Ui().FindById("next-song/play"));
    PressKey(Key::Enter);
    EXPECT_EQ(State(), GameState::Restart);
    EXPECT_EQ(catalogue->GetCurrentSong()->id, "second");
}

}  // namespace
}  // namespace mivo::results_test
