#include "catalogue/song_list_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

class SongListFile : public testing::Test {
protected:
    Resources Write(const std::string& json) {
        std::filesystem::create_directories(folder.Path() / "Json");
        std::ofstream(folder.Path() / "Json" / "SongData_Config.json") << json;
        return Resources(folder.Path().string());
    }
    test_support::TempFolder folder;
};

TEST_F(SongListFile, ReadsEveryKeyAndSortsByIndex) {
    Resources resources = Write(R"({"songList": [
        {"index": 2, "id": "b", "name": "Second", "fileData": "b", "fileAudio": "Audio/b.ogg",
         "cover": "b", "previewStart": 12.5, "unlockType": "Ads", "test": true, "tutorial": false, "isLocal": false},
        {"index": 1, "id": "a", "tutorial": true}
    ]})");
    ScopedLogCapture log;
    const auto songs = ReadSongList(resources, "Json/SongData_Config");
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].id, "a");
    EXPECT_TRUE(songs[0].tutorial);
    EXPECT_EQ(songs[0].fileAudio, "") << "missing keys take the zero value";
    EXPECT_FLOAT_EQ(songs[0].previewStart, 0);
    const SongInfo& b = songs[1];
    EXPECT_EQ(b.name, "Second");
    EXPECT_EQ(b.fileData, "b");
    EXPECT_EQ(b.fileAudio, "Audio/b.ogg");
    EXPECT_FLOAT_EQ(b.previewStart, 12.5f);
    EXPECT_EQ(b.unlockType, SongInfo::UNLOCK_ADS);
    EXPECT_TRUE(b.test);
    EXPECT_EQ(b.itemType, ListItemType::Song);
    EXPECT_TRUE(log.Lines().empty()) << "missing keys are not worth a warning";
}

TEST_F(SongListFile, BadEntriesAreNamedAndTheRestIsKept) {
    Resources resources = Write(R"({"songList": [ 7, {"index": "first", "id": "a"}, {"id": "b"} ]})");
    ScopedLogCapture log;
    const auto songs = ReadSongList(resources, "Json/SongData_Config");
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].id, "a");
    EXPECT_EQ(songs[0].index, 0);
    EXPECT_TRUE(log.Contains("song 0: not an object"));
    EXPECT_TRUE(log.Contains("song 1")) << "the index of the wrong type is named";
}

TEST_F(SongListFile, NoListGivesNoSongsAndOneLine) {
    struct Case {
        const char* name;
        const char* json;  // null: no file at all
        LogSeverity severity;
    };
    for (const Case& c : {Case{"missing file", nullptr, LogSeverity::Error},
                          Case{"not json", "{ nope", LogSeverity::Error},
                          Case{"no songList", R"({"songs": []})", LogSeverity::Warning},
                          Case{"songList not an array", R"({"songList": {}})", LogSeverity::Warning}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.Path() / "Json");
        Resources resources = c.json ? Write(c.json) : Resources(folder.Path().string());
        ScopedLogCapture log;
        EXPECT_TRUE(ReadSongList(resources, "Json/SongData_Config").empty());
        EXPECT_EQ(log.Count(c.severity), 1u);
    }
}

}  // namespace
}  // namespace mivo
