// The windows after a round as a player sees them, drawn by the headless
// renderer on a 9:16 and a 9:19.5 phone screen: the result of a completed song,
// of a failed one, the offer of a new character, and the next-song window.
// MIVO_KEEP_SCREENSHOTS=DIR keeps the pictures for a look; each is also checked
// for the card's cream where the card must be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "screens_results/results_fixture.h"
#include "support/png_pixel.h"
#include "support/temp_folder.h"

namespace mivo::results_test {
namespace {

class ResultScreenshots : public ResultsTest {
protected:
    std::string PathFor(const std::string& name) {
        if (const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS")) return (std::filesystem::path(keep) / name).string();
        return folder.File(name);
    }
    // The card's cream (FFF4E6) at a point of the picture, in pixels from its top-left.
    static bool Cream(const std::string& png, int x, int y) {
        const std::optional<std::array<int, 3>> pixel = test_support::PixelOfPng(png, x, y);
        return pixel && (*pixel)[0] > 240 && (*pixel)[1] > 230 && (*pixel)[2] > 215;
    }
    test_support::TempFolder folder;
};

TEST_F(ResultScreenshots, ResultNewCharacterAndNextSongOnTwoScreenShapes) {
    struct Screen {
        int width, height;
        const char* name;
    } const screens[] = {{1080, 1920, "9x16"}, {1080, 2340, "9x19.5"}};
    // The game's own character earned by playing, with its pictures.
    ShopItemData earned = Character("earned", ItemUnlockType::Progression, 3);
    if (const auto list = ReadShopItemData(host->GetResources())) {
        for (const ShopItemData& item : *list) {
            if (item.unlockType == ItemUnlockType::Progression) {
                earned = item;
                break;
            }
        }
    }
    ASSERT_NE(earned.previewImage, "") << "the character list has a character earned by playing";
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screenWidth = screen.width;
        screenHeight = screen.height;
        struct Shot {
            const char* name;
            int progressionBefore;
            bool failed;
        } const shots[] = {{"result_won", 0, false}, {"result_failed", 0, true}, {"result_new_skin", 2, false}};
        for (const Shot& shot : shots) {
            Fresh();
            UseCharacters({Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0),
                           earned});
            if (shot.progressionBefore > 0) {
                SettingManager::Store().SetInt(std::string(ShopManager::ITEM_PROGRESSION) + earned.id,
                                               earned.price - 3 + shot.progressionBefore);
            }
            ScoresManager::RecordHighScore("first", 80);
            shot.failed ? Fail(64) : Complete(120);
            RunSeconds(7.0);  // count, wait, progress bar, offer
            const std::string path = PathFor(std::string(shot.name) + "_" + screen.name + ".png");
            ASSERT_TRUE(host->SaveScreenshot(path));
            EXPECT_TRUE(Cream(path, screen.width / 2, screen.height / 2)) << path;
        }
        // The next-song window, as NextSong opens it.
        Fresh();
        UseCharacters({Character("left", ItemUnlockType::Free, 0), Character("right", ItemUnlockType::Free, 0)});
        ASSERT_NO_FATAL_FAILURE(EndRound(120));
        ASSERT_TRUE(StatesManagerTestPeer::Request(Machine(), GameState::NextSong));
        nextSong->Show();
        RunSeconds(1.0);
        const std::string path = PathFor(std::string("next_song_") + screen.name + ".png");
        ASSERT_TRUE(host->SaveScreenshot(path));
        EXPECT_TRUE(Cream(path, 150, screen.height / 2)) << path;
    }
}

}  // namespace
}  // namespace mivo::results_test
