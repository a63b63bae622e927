// The app-wide services the program starts before its first scene, on the
// headless host: each one is there once, and stays across a scene load.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_services.h"
#include "app/command_line.h"
#include "core/application_manager.h"
#include "core/back_press_handler.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "support/game_statics.h"

namespace mivo {
namespace {

TEST(AppServices, TheBackKeyHandlerAndTheApplicationManagerLiveFromTheFirstSceneOn) {
    test_support::ResetGameStatics(LogLevel::None);
    auto host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
    Engine& engine = host->GetEngine();
    engine.Scenes().Register("Empty", [](World&) {});
    CommandLine options;
    options.logLevel = "none";
    StartAppServices(engine, options);
    host->StepFrame();
    ASSERT_NE(BackPressHandler::Instance(), nullptr);
    ASSERT_NE(ApplicationManager::Instance(), nullptr);
    EXPECT_NE(StatesManager::Instance(), nullptr);

    engine.Scenes().LoadScene("Empty");
    host->StepFrame();
    host->StepFrame();
    EXPECT_NE(BackPressHandler::Instance(), nullptr) << "kept across scene loads";
    EXPECT_NE(ApplicationManager::Instance(), nullptr);

    host.reset();
    SettingManager::UseStore(nullptr);
    test_support::ClearGameSeams();
}

}  // namespace
}  // namespace mivo
