/*
 * Calls CheckAssetsAndSong with good and bad asset folders and song ids and looks at the optional
 * string it returns. An empty optional means that the check passed, and a string is the reason for
 * refusing. The bad folders are made inside a temporary folder, and log captures check that the
 * reason is not repeated in the log.
 */
#include "app/start_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/platform_log.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// An empty optional says nothing, so a check that passes by mistake fails the expectation instead
// of being dereferenced.
bool Says(const std::optional<std::string>& reason, const std::string& fragment) {
    return reason && reason->find(fragment) != std::string::npos;
}

TEST(StartChecks, TheBuiltAssetsAndTheirSongsPass) {
    ScopedLogCapture log;
    EXPECT_EQ(CheckAssetsAndSong(MIVO_TEST_ASSET_DIR, std::nullopt), std::nullopt);
    EXPECT_EQ(CheckAssetsAndSong(MIVO_TEST_ASSET_DIR, std::string()), std::nullopt) << "the first song";
    EXPECT_EQ(CheckAssetsAndSong(MIVO_TEST_ASSET_DIR, std::string("sprinkle_dash")), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StartChecks, AWrongAssetFolderIsOneReasonNamingIt) {
    test_support::TempFolder folder;
    const std::string empty = folder.File("empty");
    std::filesystem::create_directories(empty);
    const std::string file = folder.File("a_file");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check sees it.
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string folder;
        std::string says;
    };
    // Fragments are matched anywhere in the reason. The source tree's one stops after "it has no",
    // so it holds whichever entries are absent there.
    const std::vector<Case> cases = {
        {folder.File("missing"), "no asset folder at '" + folder.File("missing") + "'"},
        {file, "no asset folder at '" + file + "'"},
        {empty, "'" + empty + "' is not the game's asset folder: it has no Json/SongData_Config, "
                              "art/field/background, fonts/DejaVuSans"},
        // The source tree's assets, before the build adds the fonts (and the drawn art).
        {std::string(MIVO_SOURCE_DIR) + "/assets", "is not the game's asset folder: it has no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ScopedLogCapture log;
        const auto reason = CheckAssetsAndSong(c.folder, std::string("paw_practice"));
        EXPECT_TRUE(Says(reason, c.says)) << reason.value_or("(passed)");
        EXPECT_TRUE(log.Lines().empty()) << "the one reason is all a player reads";
    }
}

TEST(StartChecks, AnUnknownSongIdListsTheIdsThereAre) {
    // The misspelt id does not contain "paw_practice", so finding that id in the loop below proves
    // that it came from the list of known ids and not from the echoed argument.
    const auto reason = CheckAssetsAndSong(MIVO_TEST_ASSET_DIR, std::string("paw_pratice"));
    EXPECT_TRUE(Says(reason, "no built-in song with the id 'paw_pratice'")) << reason.value_or("(passed)");
    for (const char* id : {"paw_practice", "marshmallow_catnap", "strawberry_whiskers", "caramel_catwalk",
                           "mochi_moon_parade", "sprinkle_dash"}) {
        EXPECT_TRUE(Says(reason, id)) << id;
    }
}

}  // namespace
}  // namespace mivo
