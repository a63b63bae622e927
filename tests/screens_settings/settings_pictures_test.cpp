// The settings screen drawn at the two shapes of phone screens the game is made
// for (9:16 and 9:19.5): the player's rows, the admin rows and the about view.
// The pictures go to $MIVO_SETTINGS_PICTURES when set (to look at), else to a
// folder that goes with the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/back_press_handler.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/headless/headless_host.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_scroll_view.h"
#include "support/game_statics.h"
#include "support/png_pixel.h"
#include "support/temp_folder.h"
#include "ui/screens/settings_screen.h"

namespace mivo::test_support {
namespace {

struct PictureSize {
    int width, height;
    const char* name;
};

class SettingsPictures : public testing::TestWithParam<PictureSize> {
protected:
    void SetUp() override {
        ResetGameStatics(LogLevel::None);
        BackPressHandler::ClearListenersForTests();
    }
    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        ClearGameSeams();
    }
    void RunFor(double seconds) {
        const double end = host->VirtualTime() + seconds;
        while (host->VirtualTime() < end) host->StepFrame();
    }
    std::string Shoot(const std::string& what) {
        const char* keep = std::getenv("MIVO_SETTINGS_PICTURES");
        const std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::path(folder.Path());
        const std::string path = (dir / ("settings_" + what + "_" + GetParam().name + ".png")).string();
        EXPECT_TRUE(host->SaveScreenshot(path)) << path;
        return path;
    }

    TempFolder folder;
    std::unique_ptr<HeadlessHost> host;
};

TEST_P(SettingsPictures, PlayerAdminAndAboutViews) {
    HostOptions options{MIVO_TEST_ASSET_DIR, ""};
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.sizeAsked = true;
    host = std::make_unique<HeadlessHost>(options);
    Engine& engine = host->GetEngine();
    CommandLine line;
    line.logLevel = "none";
    StartAppServices(engine, line);
    RegisterMainScene(engine, MainSceneOptions{"", false});
    StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0.0f});
    const double end = host->VirtualTime() + 15;
    while (host->VirtualTime() < end) {
        host->StepFrame();
        const StatesManager* states = StatesManager::Instance();
        if (states && states->GAMESTATE() == GameState::ActionPhase) break;
    }
    ASSERT_NE(StatesManager::Instance(), nullptr);
    StatesManager::Instance()->ChangeToSettings();
    SettingsScreen* screen = SettingsScreen::Instance();
    ASSERT_NE(screen, nullptr);
    screen->Show();
    RunFor(0.7);
    const std::string player = Shoot("player");

    SettingManager::SetInt(SettingName::AdminMode, 1);
    screen->OnGroupUpdate();
    screen->Reload();  // as the tuning panel does after writing the store
    RunFor(0.1);
    const std::string admin = Shoot("admin");
    // The end of the column: the developer rows and drop-downs.
    auto* rows = screen->Canvas()->FindAs<UiScrollView>("settings/rows");
    ASSERT_NE(rows, nullptr);
    rows->SetOffset(rows->MaxOffset());
    RunFor(0.1);
    const std::string adminEnd = Shoot("admin_end");
    EXPECT_GT(rows->Offset().y, 0.0f) << "the admin column is longer than the screen";

    screen->ShowCredit();
    RunFor(0.7);
    const std::string about = Shoot("about");

    // The screen covers the game: the cream of its backdrop in the top corner.
    for (const std::string& shot : {player, admin, adminEnd, about}) {
        const auto corner = PixelOfPng(shot, GetParam().width - 8, 8);
        ASSERT_TRUE(corner.has_value()) << shot;
        EXPECT_NEAR((*corner)[0], 0xFF, 3) << shot;
        EXPECT_NEAR((*corner)[1], 0xF4, 3) << shot;
        EXPECT_NEAR((*corner)[2], 0xE6, 3) << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, SettingsPictures,
                         testing::Values(PictureSize{1080, 1920, "1080x1920"}, PictureSize{1080, 2340, "1080x2340"}),
                         [](const testing::TestParamInfo<PictureSize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test_support
