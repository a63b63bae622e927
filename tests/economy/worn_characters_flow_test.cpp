// The game as the program starts it (app services, splash, the gameplay scene
// with the built-in player): the cats wear the characters the shop has stored,
// a character taken out of the list falls back to the defaults, and a game
// whose character list is missing still plays its song.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "cats/anim/cat_skin_setup.h"
#include "cats/anim/character_animation.h"
#include "cats/scores_manager.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "economy/currency_manager.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// The packaged assets without the character list: the folders copied, the files linked.
void MirrorAssetsWithoutCharacterList(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.path().filename() != "CharacterData.json") {
            fs::create_symlink(entry.path(), target);
        }
    }
}

class WornCharacters : public testing::Test {
protected:
    ~WornCharacters() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    void Start(const std::string& assets, const std::string& storedLeft) {
        test_support::ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{assets, (folder.Path() / "data").string()});
        CommandLine options;
        options.logLevel = "none";
        Engine& engine = host->GetEngine();
        StartAppServices(engine, options);
        if (!storedLeft.empty()) SettingManager::SetString(SettingName::LeftCharacter, storedLeft);
        RegisterMainScene(engine, MainSceneOptions{"paw_practice", true});
        StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0});
    }
    bool RunUntilScored(double maxSeconds) {
        const double end = host->VirtualTime() + maxSeconds;
        while (host->VirtualTime() < end) {
            host->StepFrame();
            const ScoresManager* scores = ScoresManager::Instance();
            if (scores && scores->Score() > 0) return true;
        }
        return false;
    }
    // The skin the cat wears; empty: the skeleton's own look.
    std::string Wearing(bool isLeft) {
        for (const CatSkinSetup* setup : host->GetEngine().GetWorld().FindObjectsOfType<CatSkinSetup>()) {
            if (setup->IsLeft() == isLeft && setup->CharacterAnim()) return setup->CharacterAnim()->CatSkinData().id;
        }
        ADD_FAILURE() << "no " << (isLeft ? "left" : "right") << " cat with a skeleton";
        return "?";
    }

    test_support::TempFolder folder;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(WornCharacters, TheCatsWearTheStoredCharactersOrTheDefaults) {
    struct Case {
        const char* storedLeft;
        const char* left;
    };
    for (const Case c : {Case{"", "mocha"}, Case{"hazel", "hazel"}, Case{"retired_cat", "mocha"}}) {
        SCOPED_TRACE(c.storedLeft);
        Start(MIVO_TEST_ASSET_DIR, c.storedLeft);
        ASSERT_TRUE(RunUntilScored(20)) << "no note eaten";
        // The splash's first two steps read both from the store.
        ASSERT_NE(CurrencyManager::Instance(), nullptr);
        EXPECT_TRUE(CurrencyManager::Instance()->IsInitialized());
        EXPECT_TRUE(ShopManager::Instance()->IsInitialized());
        EXPECT_EQ(Wearing(true), c.left);
        EXPECT_EQ(Wearing(false), "berry");
        host.reset();
        SettingManager::UseStore(nullptr);
        fs::remove_all(folder.Path() / "data");
    }
}

TEST_F(WornCharacters, WithoutACharacterListTheSongPlaysWithTheCatsOwnLook) {
    const fs::path assets = folder.Path() / "assets";
    MirrorAssetsWithoutCharacterList(MIVO_TEST_ASSET_DIR, assets);
    ScopedLogCapture log;
    Start(assets.string(), "");
    ASSERT_TRUE(RunUntilScored(20)) << "no note eaten";
    EXPECT_TRUE(log.Contains("Can not load Shop Item Data"));
    EXPECT_TRUE(ShopManager::Instance()->GetShopItemData().empty());
    EXPECT_EQ(Wearing(true), "");
    EXPECT_EQ(Wearing(false), "");
    EXPECT_EQ(StatesManager::Instance()->GAMESTATE(), GameState::Playing);
}

}  // namespace
}  // namespace mivo
