// The app-wide services the program starts before its first scene, on the
// headless host: each one is there once, and stays across a scene load.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_services.h"
#include "app/command_line.h"
#include "core/application_manager.h"
#include "core/back_press_handler.h"
#include "core/lag_simulator.h"
#include "core/setting_name.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "support/game_statics.h"

namespace mivo {
namespace {

// A headless game with the program's app services and an empty scene to load.
class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
        // The scene builds nothing, so it cannot be the source of a service found after it was
        // loaded.
        host->GetEngine().Scenes().Register("Empty", [](World&) {});
        CommandLine options;
        options.logLevel = "none";
        StartAppServices(host->GetEngine(), options);
    }
    void TearDown() override {
        // The host and its objects go first; only then is the static store pointer cleared.
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    std::unique_ptr<HeadlessHost> host;
};

TEST_F(AppServicesTest, TheBackKeyHandlerAndTheApplicationManagerLiveFromTheFirstSceneOn) {
    Engine& engine = host->GetEngine();
    host->StepFrame();
    // Asserts that the services are there before the load, so the checks after it speak of
    // surviving and not of a late start.
    ASSERT_NE(BackPressHandler::Instance(), nullptr);
    ASSERT_NE(ApplicationManager::Instance(), nullptr);
    EXPECT_NE(StatesManager::Instance(), nullptr);

    // The load gets two frames to take effect before the services are looked up again.
    engine.Scenes().LoadScene("Empty");
    host->StepFrame();
    host->StepFrame();
    EXPECT_NE(BackPressHandler::Instance(), nullptr) << "kept across scene loads";
    EXPECT_NE(ApplicationManager::Instance(), nullptr);
}

// Follows one number through three states: 60 at the start, below 60 at some point while the
// simulator is on, and 60 again once it is off.
TEST_F(AppServicesTest, TheProgramsFrameRateTargetReachesTheEngineAndTheLagSimulatorMovesIt) {
    Engine& engine = host->GetEngine();
    host->StepFrame();
    EXPECT_EQ(engine.TargetFrameRate(), 60) << "the application manager's 60 is what the backend reads";

    engine.Scenes().LoadScene("Empty");
    host->StepFrame();
    // Instance is called only when an instance is known to exist, so the lookup cannot create the
    // very object it is checking for.
    LagSimulator* lag = LagSimulator::IsInstanceValid() ? LagSimulator::Instance() : nullptr;
    ASSERT_NE(lag, nullptr) << "made by the program and kept across scene loads, not on demand";
    lag->n = 0.5f;
    lag->d = 0.5f;
    // A fixed seed keeps the jumps the same in every run, so the limit of 50 frames below does not
    // pass or fail by luck.
    lag->SetSeed(3);
    SettingManager::SetBool(SettingName::LagSimulator, true);
    bool lagged = false;
    // A single frame need not lag, so this runs until the first drop and gives up after 50 frames.
    for (int frame = 0; frame < 50 && !lagged; ++frame) {
        host->StepFrame();
        lagged = engine.TargetFrameRate() < 60;
    }
    EXPECT_TRUE(lagged) << "with the setting on, the target jumps below 60";
    // One frame with the setting off must be enough to bring the target back.
    SettingManager::SetBool(SettingName::LagSimulator, false);
    host->StepFrame();
    EXPECT_EQ(engine.TargetFrameRate(), 60);
}

}  // namespace
}  // namespace mivo
