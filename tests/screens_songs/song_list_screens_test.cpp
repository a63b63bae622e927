// The song list as the game shows it, with the built-in songs and their covers, in
// both styles at 9:16 (1080 x 1920) and 9:19.5 (1080 x 2340). The pictures are
// kept for a look with MIVO_KEEP_SCREENSHOTS=DIR.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "catalogue/song_manager.h"
#include "core/back_press_handler.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "core/states_manager.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "playback/mivo_song_player.h"
#include "services/ads/ads_manager.h"
#include "support/game_statics.h"
#include "support/png_pixel.h"
#include "support/song_list_flows.h"
#include "support/temp_folder.h"
#include "ui/screens/song_screen.h"

namespace mivo::test_support {
namespace {

struct ScreenCase {
    const char* name;
    bool selectionStyle;
    int width, height;
};

class SongListScreens : public testing::TestWithParam<ScreenCase> {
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

    // The game started on caramel_catwalk, waiting in ActionPhase, then the list
    // opened as the home menu opens it.
    void OpenTheList(const ScreenCase& c) {
        HostOptions options{MIVO_TEST_ASSET_DIR, (folder.Path() / "data").string()};
        options.width = c.width;
        options.height = c.height;
        host = std::make_unique<HeadlessHost>(options);
        Engine& engine = host->GetEngine();
        CommandLine command;
        command.logLevel = "none";
        StartAppServices(engine, command);
        SettingManager::SetBool(SettingName::SongSelectionUx, c.selectionStyle);
        RegisterMainScene(engine, MainSceneOptions{"caramel_catwalk", false});
        StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0.0f});
        host->RunUntil(3.0);
        StatesManager* states = StatesManager::Instance();
        ASSERT_NE(states, nullptr);
        ASSERT_EQ(states->GAMESTATE(), GameState::ActionPhase);
        states->ChangeToSelectSongState();
        ASSERT_EQ(states->GAMESTATE(), GameState::SelectSong);
        screen = SceneSongList(engine);
        host->StepFrame();
        ASSERT_EQ(screen->SelectionStyle(), c.selectionStyle);
        screen->Show();
        host->RunUntil(host->VirtualTime() + 1.0);
    }
    void PressKey(Key key) {
        const double now = host->VirtualTime();
        host->Script({ScriptedInput::KeyChange(now + 0.001, key, true), ScriptedInput::KeyChange(now + 0.05, key, false)});
        host->RunUntil(now + 0.1);
    }
    bool TextShown(const char* text) { return UiSystem::Of(host->GetEngine())->FindVisibleText(text) != nullptr; }

    TempFolder folder;
    std::unique_ptr<HeadlessHost> host;
    SongScreen* screen = nullptr;
};

TEST_P(SongListScreens, ShowEveryBuiltInSongWithItsCover) {
    const ScreenCase& c = GetParam();
    ScopedLogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenTheList(c));
    Engine& engine = host->GetEngine();

    UiSystem& ui = *UiSystem::Of(engine);
    // The active list without its tutorial song, every row in sight at this size.
    for (const char* title : {"Marshmallow Catnap", "Strawberry Whiskers", "Caramel Catwalk", "Mochi's Moon Parade",
                              "Sprinkle Dash"}) {
        EXPECT_NE(ui.FindVisibleText(title), nullptr) << title;
    }
    EXPECT_EQ(ui.FindVisibleText("Paw Practice"), nullptr) << "no tutorial song outside admin mode";
    EXPECT_NE(ui.FindVisibleText("Watch video ad to unlock"), nullptr);
    EXPECT_NE(ui.FindVisibleText("Unlock by coin"), nullptr);
    EXPECT_EQ(ui.FindVisibleById("songs/play") != nullptr, c.selectionStyle);
    EXPECT_FALSE(log.Contains("cover")) << "every built-in song has its cover";

    std::filesystem::path shot = folder.Path() / (std::string(c.name) + ".png");
    if (const char* keep = std::getenv("MIVO_KEEP_SCREENSHOTS")) shot = std::filesystem::path(keep) / shot.filename();
    ASSERT_TRUE(host->SaveScreenshot(shot.string()));
    // The list's lilac ground fills the top corner, where no row reaches.
    const auto corner = PixelOfPng(shot.string(), 8, 8);
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR((*corner)[0], 0xF7, 6);
    EXPECT_NEAR((*corner)[1], 0xE3, 6);
    EXPECT_NEAR((*corner)[2], 0xF0, 6);
}

// A song locked behind a video, chosen with the keys: our own rewarded card plays,
// the song is unlocked when it has been watched, and it becomes the song to play.
using SongListUnlock = SongListScreens;

TEST_F(SongListUnlock, ALockedSongIsUnlockedByItsVideoAndBecomesTheSong) {
    ScopedLogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenTheList(ScreenCase{"unlock", false, 1080, 1920}));
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    // The platform check answers on its own thread: wait for it by the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ads->IsRewardedVideoAvailable() && std::chrono::steady_clock::now() < deadline) host->StepFrame();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ASSERT_FALSE(SongManager::IsSongUnlocked("strawberry_whiskers"));

    PressKey(Key::Up);  // from caramel_catwalk to the row above it
    ASSERT_EQ(SongManager::Instance()->SelectedSong()->id, "strawberry_whiskers");
    PressKey(Key::Enter);
    ASSERT_TRUE(TextShown("Reward in 5")) << "the unlock video";
    PressKey(Key::Enter);  // the card has the keys: no second video, nothing chosen yet
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(SongManager::Instance()->GetCurrentSong()->id, "caramel_catwalk");
    host->RunUntil(host->VirtualTime() + 5.5);
    ASSERT_TRUE(TextShown("Continue"));
    EXPECT_TRUE(SongManager::IsSongUnlocked("strawberry_whiskers"));
    EXPECT_EQ(SongManager::Instance()->GetCurrentSong()->id, "strawberry_whiskers");
    PressKey(Key::Enter);
    EXPECT_FALSE(TextShown("Continue"));
    host->RunUntil(host->VirtualTime() + 2.0);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(StatesManager::Instance()->GAMESTATE(), GameState::ActionPhase);
    EXPECT_EQ(Mivo_SongPlayer::LoadedSongId(), "strawberry_whiskers");
    EXPECT_EQ(Mivo_SongPlayer::Instance()->GetSongTime(), 0.0) << "ready to start from its beginning";
}

INSTANTIATE_TEST_SUITE_P(Styles, SongListScreens,
                         testing::Values(ScreenCase{"songs_selection_1080x1920", true, 1080, 1920},
                                         ScreenCase{"songs_press_1080x1920", false, 1080, 1920},
                                         ScreenCase{"songs_selection_1080x2340", true, 1080, 2340},
                                         ScreenCase{"songs_press_1080x2340", false, 1080, 2340}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivo::test_support
