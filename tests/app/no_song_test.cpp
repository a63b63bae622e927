// A game whose song lists hold no song (every list unreadable or empty): the
// play field opens, nothing is loaded, the run says the song cannot be played,
// and every part that asks for the current song copes with none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "catalogue/song_manager.h"
#include "cats/gameplay_scene_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "playback/mivo_song_player.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// The built assets with song lists of no song.
class AssetsWithoutSongs {
public:
    // Mirrors the built tree with real folders and links for the files, so only the song lists
    // differ from the assets the game normally runs on.
    AssetsWithoutSongs() {
        namespace fs = std::filesystem;
        const fs::path built(MIVO_TEST_ASSET_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path relative = fs::relative(entry.path(), built);
            // The first component of the relative path decides, so Json itself and whatever lies
            // under it are left out: Json/SongData_Config.json begins with Json too.
            if (relative.begin()->string() == "Json") continue;
            if (entry.is_directory()) {
                fs::create_directories(Dir() / relative);
            } else {
                // The walk yields a folder before its contents, so the link's parent folder exists
                // by now.
                fs::create_symlink(entry.path(), Dir() / relative);
            }
        }
        fs::create_directories(Dir() / "Json");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // game reads it.
        std::ofstream(Dir() / "Json" / "SongData_Config.json") << R"({"songList": []})";
        std::ofstream(Dir() / "Json" / "SongData_Config_2.json") << "not json";
        // The third list is missing.
    }
    std::filesystem::path Dir() const { return folder.Path() / "assets"; }

private:
    test_support::TempFolder folder;
};

TEST(NoSong, ThePlayFieldOpensLoadsNothingAndTheRunIsToldOnce) {
    test_support::ResetGameStatics(LogLevel::None);
    AssetsWithoutSongs assets;
    // Declared outside the inner block so that the captured lines can still be read once the host
    // is gone.
    ScopedLogCapture log;
    {
        HeadlessHost host(HostOptions{assets.Dir().string(), ""});
        Engine& engine = host.GetEngine();
        CommandLine options;
        options.logLevel = "none";
        StartAppServices(engine, options);
        RegisterMainScene(engine, MainSceneOptions{"", true});
        engine.Scenes().LoadScene(std::string(StatesManager::gameplayScene));
        // RunUntil takes a point in virtual time, not a duration, hence the sum.
        host.RunUntil(host.VirtualTime() + 3.0);

        ASSERT_NE(SongManager::Instance(), nullptr);
        EXPECT_TRUE(SongManager::Instance()->IsInitialized());
        EXPECT_EQ(SongManager::Instance()->GetCurrentSong(), nullptr);
        EXPECT_FALSE(SongManager::Instance()->GetNextSong());
        EXPECT_TRUE(SongLoadFailed());
        EXPECT_EQ(CurrentPlaySummary().songId, "none");
        EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "");
        EXPECT_FALSE(GameplaySceneManager::IsTutorialSong());
        EXPECT_EQ(StatesManager::Instance()->GAMESTATE(), GameState::ActionPhase) << "the game itself goes on";
        // The store is set through a static call, so it is cleared here while the host still lives
        // and does not carry over to later tests.
        SettingManager::UseStore(nullptr);
    }
    std::size_t told = 0;
    // Each line adds 0 or 1, so the total counts lines; both silence and a repeated message fail
    // the check below.
    for (const std::string& line : log.Lines()) told += line.find("the catalogue has no song to play") != std::string::npos;
    EXPECT_EQ(told, 1u);
    EXPECT_TRUE(log.Contains("no song list holds a song"));
    test_support::ClearGameSeams();
}

}  // namespace
}  // namespace mivo
