/*
 * Writes small song lists into a temporary asset folder, reads them back with ReadSongList and
 * checks both the songs and the log. Three levels of trouble are told apart: a missing key other
 * than the id quietly takes its zero value, a bad entry is named in a warning and then repaired or
 * left out, and a file without a usable list gives no songs and one line. Each capture is opened
 * after the file is written and before the read, so what it holds comes from the read.
 */
#include "catalogue/song_list_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

class SongListFile : public testing::Test {
protected:
    // Opening the stream truncates the file, so a loop can call this for case after case. The
    // temporary stream is closed before Resources is built on the folder.
    Resources Write(const std::string& json) {
        std::filesystem::create_directories(folder.Path() / "Json");
        std::ofstream(folder.Path() / "Json" / "SongData_Config.json") << json;
        return Resources(folder.Path().string());
    }
    test_support::TempFolder folder;
};

TEST_F(SongListFile, ReadsEveryKeyAndSortsByIndex) {
    // b is written first with index 2 and a second with index 1, so a coming out first proves the
    // sort.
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
    // Three different fates: 7 is dropped, a is kept with index 0 because its own is a string, and
    // b has no index and gets 0 too. On equal indices a stays ahead of b, as in the file. Entries
    // are numbered from zero with dropped ones included, so a is song 1.
    Resources resources = Write(R"({"songList": [ 7, {"index": "first", "id": "a"}, {"id": "b"} ]})");
    ScopedLogCapture log;
    const auto songs = ReadSongList(resources, "Json/SongData_Config");
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].id, "a");
    EXPECT_EQ(songs[0].index, 0);
    EXPECT_TRUE(log.Contains("song 0: not an object"));
    EXPECT_TRUE(log.Contains("song 1")) << "the index of the wrong type is named";
}

// Songs that would play from the wrong place or keep their progress under the
// wrong key: one Warning naming the entry and the field, then a repair or the
// entry left out.
TEST_F(SongListFile, ContentMistakesAreNamedAndRepairedOrLeftOut) {
    struct Case {
        const char* what;
        const char* entries;  // after a first, good song "a"
        const char* warning;
        std::vector<std::string> ids;  // the list read
    };
    // Entries without a usable id of their own are left out; the other mistakes cost just the
    // field. 1e300 is a valid double, so the file still parses, but it fits neither a float nor an
    // int and is caught field by field.
    const Case cases[] = {
        {"no id", R"({"index": 1, "name": "Nameless", "fileData": "x", "fileAudio": "Audio/x.ogg"})",
         "song 1: field 'id' is missing or empty; song left out", {"a"}},
        {"an empty id", R"({"index": 1, "id": ""})", "song 1: field 'id' is missing or empty", {"a"}},
        {"the id of an earlier song", R"({"index": 0, "id": "a", "name": "Copy"})",
         "song 1: field 'id' \"a\" is already the id of song 0; this copy is left out", {"a"}},
        {"an id of the imported songs", R"({"index": 1, "id": "local.b.0123456789abcdef"})",
         "song 1: field 'id' \"local.b.0123456789abcdef\" starts with \"local.\"", {"a"}},
        {"a packaged song claiming to be local", R"({"index": 1, "id": "b", "isLocal": true})",
         "song 1: field 'isLocal' is true", {"a", "b"}},
        {"a preview before the start", R"({"index": 1, "id": "b", "previewStart": -3})",
         "song 1: field 'previewStart' is -3", {"a", "b"}},
        {"a preview beyond a float", R"({"index": 1, "id": "b", "previewStart": 1e300})",
         "song 1: field 'previewStart' is out of range", {"a", "b"}},
        {"an index beyond an int", R"({"index": 1e300, "id": "b"})", "song 1: field 'index' is out of range",
         {"a", "b"}},
        {"an unknown unlock", R"({"index": 1, "id": "b", "unlockType": "free"})",
         "song 1: field 'unlockType' is \"free\", not Free, Ads or Currency", {"a", "b"}},
        {"another kind of row", R"({"index": 1, "id": "b", "itemType": 2})", "song 1: field 'itemType' is 2",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good song a is song 0 in each case, which makes the entry under test song 1 in the
        // warnings.
        Resources resources = Write(std::string(R"({"songList": [{"index": 0, "id": "a"}, )") + c.entries + "]}");
        ScopedLogCapture log;
        const auto songs = ReadSongList(resources, "Json/SongData_Config");
        // Has to stop the test on failure, because the next lines read Entries()[0]. The exact
        // count also shows that a repair sets off no second warning.
        ASSERT_EQ(log.Entries().size(), 1u) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
        EXPECT_NE(log.Entries()[0].message.find("Json/SongData_Config " + std::string(c.warning)), std::string::npos)
            << log.Entries()[0].message;
        std::vector<std::string> ids;
        for (const SongInfo& song : songs) {
            ids.push_back(song.id);
            EXPECT_FALSE(song.isLocal);
            EXPECT_GE(song.previewStart, 0.0f);
            EXPECT_EQ(song.itemType, ListItemType::Song);
        }
        EXPECT_EQ(ids, c.ids);
        // Both copies have index 0, so the order cannot tell them apart; the kept one has no name,
        // while the dropped one is called Copy.
        if (std::string(c.what) == "the id of an earlier song") {
            EXPECT_EQ(songs[0].name, "") << "the first one stays";
        }
    }
}

TEST_F(SongListFile, NoListGivesNoSongsAndOneLine) {
    struct Case {
        const char* name;
        const char* json;  // null: no file at all
        LogSeverity severity;
    };
    // 1e400 does not fit a double, so the whole file is refused with an Error, where 1e300 above
    // cost a single field. A file that parses but has no songList array is a Warning.
    for (const Case& c : {Case{"missing file", nullptr, LogSeverity::Error},
                          Case{"not json", "{ nope", LogSeverity::Error},
                          Case{"a number beyond a double", R"({"songList": [{"id": "a", "index": 1e400}]})",
                               LogSeverity::Error},
                          Case{"no songList", R"({"songs": []})", LogSeverity::Warning},
                          Case{"songList not an array", R"({"songList": {}})", LogSeverity::Warning}}) {
        SCOPED_TRACE(c.name);
        // Otherwise the file of the round before would still be there for a case that has none,
        // wherever that case stands in the table.
        std::filesystem::remove_all(folder.Path() / "Json");
        Resources resources = c.json ? Write(c.json) : Resources(folder.Path().string());
        ScopedLogCapture log;
        EXPECT_TRUE(ReadSongList(resources, "Json/SongData_Config").empty());
        EXPECT_EQ(log.Count(c.severity), 1u);
    }
}

}  // namespace
}  // namespace mivo
