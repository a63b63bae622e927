// The chart and the audio of a song are loaded once per change of song, however
// many screens ask for it.

#include "song_screen_fixture.h"

namespace mivo::test_support {
namespace {

using LoadForPlaying = SongScreenTest;

TEST_F(LoadForPlaying, ManyAsksForOneSongLoadItOnce) {
    ASSERT_NO_FATAL_FAILURE(Start({ListSong("a", 0), ListSong("b", 1)}, "a"));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> loads;  // what reached the chart reader and the player
    };
    const std::vector<Step> steps = {
        {"three screens ask for the current song", [&] {
             for (int i = 0; i < 3; ++i) catalogue->LoadSongForPlaying();
         }, {"chart a", "audio a"}},
        {"another song is chosen and asked for twice", [&] {
             catalogue->SetCurrentSong(*catalogue->FindSong("b"));
             catalogue->LoadSongForPlaying();
             catalogue->LoadSongForPlaying();
         }, {"chart b", "audio b"}},
        {"a preview took the music: only the audio comes back", [&] {
             playback.loadedAudio = "a";
             catalogue->LoadSongForPlaying();
         }, {"audio b"}},
        {"a new scene needs the song again", [&] {
             host->GetEngine().Scenes().SceneLoaded.Raise("Main");
             catalogue->LoadSongForPlaying();
             catalogue->LoadSongForPlaying();
         }, {"chart b", "audio b"}},
    };
    for (const Step& step : steps) {
        playback.calls.clear();
        step.act();
        EXPECT_EQ(playback.calls, step.loads) << step.what;
    }
}

}  // namespace
}  // namespace mivo::test_support
