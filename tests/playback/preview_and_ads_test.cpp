// Previews in the song list and the ads manager's calls.

#include "song_player_fixture.h"

namespace mivo::test_support {
namespace {

using Preview = SongPlayerFixture;

// Asks for previews of the long song and checks when the music starts, at which position, and what
// keeps it from starting. The sound comes only after previewDelaySeconds, and a stop or an ad
// within that gap must cancel it.
TEST_F(Preview, LoadsThenPlaysFromThePreviewStartAfterAFifthOfASecond) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    const double asked = Now();
    Player().PreviewSong(Local("long", longSongPath, 12.0f));
    ASSERT_TRUE(RunUntilTrue([&] { return Audio().IsMusicPlaying(); }));
    EXPECT_GE(Now() - asked, Mivo_SongPlayer::previewDelaySeconds);
    EXPECT_LE(Now() - asked, Mivo_SongPlayer::previewDelaySeconds + 4 * kFrame) << "load, then 0.2 s";
    EXPECT_NEAR(Player().GetSongTime(), 12.0, 1e-6);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "long");

    Player().StopPreview();
    host->RunUntil(Now() + 0.5);
    EXPECT_FALSE(Audio().IsMusicPlaying());
}

TEST_F(Preview, StoppedOrAdShownBeforeItStartsItNeverStarts) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    ASSERT_TRUE(LoadSong(LongSong()));
    for (const bool byAd : {false, true}) {
        Player().PreviewSong(Local("long", longSongPath, 12.0f));
        // Half of the 0.2 s delay: the preview has been asked for but does not sound yet.
        host->RunUntil(Now() + 0.1);
        if (byAd) {
            Player().PauseForAd();
            EXPECT_EQ(host->GetEngine().GetTime().TimeScale(), 0.0f);
        } else {
            Player().StopPreview();
        }
        host->RunUntil(Now() + 1.0);
        EXPECT_FALSE(Audio().IsMusicPlaying()) << (byAd ? "ad" : "stop");
        EXPECT_EQ(Player().GetSongTime(), 0.0) << (byAd ? "ad" : "stop");
        // Runs in both rounds: after the ad it brings the time scale back from 0, after a plain
        // stop it must leave it at 1.
        Player().ResumeAfterAd();
        EXPECT_EQ(host->GetEngine().GetTime().TimeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace mivo::test_support
