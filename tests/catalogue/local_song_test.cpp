// Imported songs: their id-safe names and their ids of their own.
#include "catalogue/local_song.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(RemoveSpecialCharacters, KeepsAsciiLettersDigitsAndDotsOneUnderscorePerCharacter) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Track 01 (live)", "Track_01__live_"},
        {"abcXYZ.019", "abcXYZ.019"},
        {"", ""},
        {"a-b_c", "a_b_c"},
        {"Café", "Caf_"},            // é is two bytes in UTF-8, one character
        {"猫の歌", "___"},           // three characters of three bytes each
        {"🐱 cat", "__cat"},        // a four-byte character, then a space
        {"naïve.mid", "na_ve.mid"},
    };
    for (const auto& [text, expected] : table) EXPECT_EQ(RemoveSpecialCharacters(text), expected) << text;
}

TEST(LocalSong, BuildsTheImportedSongBesideItsChart) {
    const SongInfo song = MakeLocalSong("/music/Track 01 (live).mid");
    EXPECT_TRUE(song.isLocal);
    EXPECT_EQ(song.name, "Track 01 (live) (Local)");
    EXPECT_EQ(song.fileData, "/music/Track 01 (live).mid");
    EXPECT_EQ(song.fileAudio, "/music/Track 01 (live).mp3");
    EXPECT_EQ(song.cover, "Track 01 (live)");
    EXPECT_EQ(song.unlockType, SongInfo::UNLOCK_FREE);
    EXPECT_EQ(song.index, 0);
    EXPECT_FALSE(song.test);
    EXPECT_FALSE(song.tutorial);
    EXPECT_TRUE(song.id.starts_with("local.Track_01__live_.")) << song.id;
}

TEST(LocalSongId, EveryChartItsOwnIdNeverABuiltInOneTheSameForTheSamePath) {
    const std::vector<std::string> paths = {
        "/music/a/song.mid",  "/music/b/song.mid",  // the same name in two folders
        "/music/Über.mid",    "/music/Öber.mid",    // names that differ outside ASCII only
        "/music/猫.mid",      "/music/犬.mid",
        "/music/paw_practice.mid",                  // named like a built-in song
        "/music/song.MID",
    };
    std::set<std::string> ids;
    for (const std::string& path : paths) {
        const std::string id = LocalSongId(path);
        EXPECT_TRUE(IsLocalSongId(id)) << id;
        EXPECT_NE(id, "paw_practice");
        EXPECT_TRUE(ids.insert(id).second) << path << " shares the id " << id;
        EXPECT_EQ(LocalSongId(path), id) << "the same path, the same id (its best score is found again)";
        for (const char c : id) {
            const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                              c == '_';
            EXPECT_TRUE(safe) << id << " is not id-safe";
        }
    }
    EXPECT_FALSE(IsLocalSongId("paw_practice"));
    EXPECT_FALSE(IsLocalSongId("locally"));
}

}  // namespace
}  // namespace mivo
