/*
 * Builds a small asset folder on disk, then puts pairs of chart and audio paths through
 * SongChartPath and SongAudioPath. Both results are compared with the row of the table: whether a
 * path came back, whether the request was refused, and what problem text goes with it. A log
 * capture spans the loop, so the lookups must report through their results.
 */
#include "platform/resources/song_files.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Where a song's files may come from: a table of what content or an import could
// write, and whether the chart and the audio are read.
TEST(SongFiles, BuiltInSongsReadOnlyPackagedAssetsAndLocalSongsOnlyWhatTheImportChose) {
    test_support::TempFolder folder;
    const std::string assets = folder.File("assets");
    for (const char* file : {"Midi/song.mid", "Audio/song.ogg"}) {
        std::filesystem::create_directories(std::filesystem::path(assets + "/" + file).parent_path());
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // Resources is created.
        std::ofstream(assets + "/" + file) << "x";
    }
    // This file exists one level above the assets, where Audio/../../secret.ogg leads. A missing
    // file therefore cannot be the reason why that row gets no audio.
    const std::string outside = folder.File("secret.ogg");
    std::ofstream(outside) << "x";
    const Resources resources(assets);

    struct Case {
        const char* what;
        bool isLocal;
        std::string fileData;
        std::string fileAudio;
        bool chartRead;
        bool audioRead;
        // True when at least one of the two lookups is refused. A well-formed built-in name that
        // is not packaged yields no path either, but counts as absent, not refused.
        bool refused;
    };
    const Case cases[] = {
        {"built-in song", false, "song", "Audio/song.ogg", true, true, false},
        {"built-in song not packaged", false, "other", "Audio/other.ogg", false, false, false},
        {"built-in song climbing out", false, "../Audio/song", "Audio/../../secret.ogg", false, false, true},
        {"built-in song with absolute paths", false, assets + "/Midi/song.mid", outside, false, false, true},
        {"imported song", true, "/music/My Song.mid", "/music/My Song.mp3", true, true, false},
        {"imported song, audio of another name", true, "/music/a.mid", "/music/b.mp3", true, false, true},
        {"imported song, audio in another folder", true, "/music/a.mid", "/other/a.mp3", true, false, true},
        {"imported song, audio climbing out", true, "/music/a.mid", "/music/../../etc/a.mp3", true, false, true},
        {"imported song, chart climbing out", true, "/music/../etc/a.mid", "/etc/a.mp3", false, false, true},
        {"imported song, relative paths", true, "music/a.mid", "music/a.mp3", false, false, true},
        {"imported song, audio is the chart", true, "/music/a.mid", "/music/a.mid", true, false, true},
        {"imported song, no paths", true, "", "", false, false, true},
    };
    ScopedLogCapture log;  // nothing is logged here: callers name the song
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SongFilePath chart = SongChartPath(&resources, "Midi", c.fileData, c.isLocal);
        // The chart path goes in as well, because an imported song's audio is judged against it:
        // /music/a.mid does not admit /music/b.mp3.
        const SongFilePath audio = SongAudioPath(&resources, c.fileAudio, c.fileData, c.isLocal);
        EXPECT_EQ(chart.path.has_value(), c.chartRead) << chart.problem;
        EXPECT_EQ(audio.path.has_value(), c.audioRead) << audio.problem;
        EXPECT_EQ(chart.refused || audio.refused, c.refused) << chart.problem << " / " << audio.problem;
        // A built-in chart is named without folder or extension: "song" becomes Midi/song.mid
        // under the assets.
        if (c.chartRead && !c.isLocal) {
            EXPECT_EQ(*chart.path, assets + "/Midi/song.mid");
        }
        // An imported path comes back exactly as it was given.
        if (c.audioRead && c.isLocal) {
            EXPECT_EQ(*audio.path, c.fileAudio);
        }
        if (!audio.path) {
            EXPECT_FALSE(audio.problem.empty());
        }
    }
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace mivo
