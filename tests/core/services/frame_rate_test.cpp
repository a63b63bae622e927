/*
 * Drives the engine frame by frame and reads back the target frame rate after each step. The rate
 * lives in the running engine and is reached through static calls on ApplicationManager, so a test
 * can set it, run frames and see who changed it. With the lag setting on, the lag simulator
 * replaces it during part of a repeating cycle. Other tests cover the 60 set by a waking manager,
 * a refused value and focus changes passed on as pause events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/application_manager.h"
#include "core/lag_simulator.h"
#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "services_fixture.h"

namespace mivo {
namespace {

using services_test::ServicesTest;

class FrameRate : public ServicesTest {
protected:

    // Frames of exactly 0.25 s, so the accumulated time has no rounding error.
    void Step() { engine->RunFrame(0.25); }
};

TEST_F(FrameRate, TheLagSimulatorGivesRandomRatesAfterNSecondsForDSeconds) {
    SettingManager::SetBool(SettingName::LagSimulator, true);
    LagSimulator* lag = LagSimulator::Instance();  // made on demand, as the tuning panel does
    ASSERT_NE(lag, nullptr);
    lag->n = 1.0f;
    lag->d = 0.5f;
    lag->SetSeed(7);

    // t after each frame: 0.25 0.5 0.75 1.0 | 1.25 1.5 | 1.75 -> restarts at 0 | 0.25
    const std::vector<bool> lagging = {false, false, false, false, true, true, false, false};
    // A frame lags while t is above n and at most n + d. With n = 1 and d = 0.5, t = 1.0 is still
    // normal, 1.25 and 1.5 lag, and 1.75 passes 1.5, so t goes back to 0 in that same frame.
    const std::vector<float> tAfter = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 0.0f, 0.25f};
    for (std::size_t frame = 0; frame < lagging.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Step();
        EXPECT_FLOAT_EQ(lag->t, tAfter[frame]);
        const int rate = ApplicationManager::TargetFrameRate();
        if (lagging[frame]) {
            EXPECT_GE(rate, LagSimulator::kLowestLagFrameRate);
            EXPECT_LE(rate, LagSimulator::kHighestLagFrameRate);
        } else {
            EXPECT_EQ(rate, 60);
        }
    }
}

TEST_F(FrameRate, TheLagRatesSpanTenToFiftyNine) {
    SettingManager::SetBool(SettingName::LagSimulator, true);
    LagSimulator* lag = LagSimulator::Instance();
    // With n at 0 the first frame already has t = 0.25 above it, and 2000 frames add up to 500 s,
    // far below d, so the cycle does not restart during the loop.
    lag->n = 0.0f;
    lag->d = 1e9f;  // lag on every frame
    lag->SetSeed(1);
    // Both start outside the possible rates, so the first frame replaces them.
    int lowest = 1000;
    int highest = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        Step();
        lowest = std::min(lowest, ApplicationManager::TargetFrameRate());
        highest = std::max(highest, ApplicationManager::TargetFrameRate());
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 59);
}

TEST_F(FrameRate, WithTheSettingOffTheTargetReturnsTo60AndTimeDoesNotAccumulate) {
    LagSimulator* lag = LagSimulator::Instance();
    // A value other than 60 is needed here, or the check could not tell a restored target from an
    // untouched one.
    ApplicationManager::SetTargetFrameRate(24);
    Step();
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(lag->t, 0.0f);
}

TEST_F(FrameRate, EveryApplicationManagerSetsSixtyAndOnlyTheFirstStays) {
    ApplicationManager::SetTargetFrameRate(30);
    ApplicationManager& first = GetWorld().CreateObject("app").AddComponent<ApplicationManager>();
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60);

    // Set away from 60 again, so that the next check shows the copy's own doing and not what the
    // first manager left.
    ApplicationManager::SetTargetFrameRate(30);
    GetWorld().CreateObject("app copy").AddComponent<ApplicationManager>();
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60) << "the copy sets it too before it goes";
    Frame();
    EXPECT_EQ(ApplicationManager::Instance(), &first);
    EXPECT_EQ(GetWorld().FindByName("app copy"), nullptr);
    EXPECT_TRUE(first.GetGameObject().KeptAcrossLoads());
}

TEST_F(FrameRate, TheTargetIsTheRunningEnginesAndANewEngineStartsAtSixty) {
    ApplicationManager::SetTargetFrameRate(24);
    EXPECT_EQ(engine->TargetFrameRate(), 24) << "the backend reads what the game asked for";
    // The old engine has to go before the new one is built; a plain assignment would construct the
    // new engine while the old one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60) << "nothing of the last engine's target is left";
}

TEST_F(FrameRate, ANonPositiveTargetIsRefused) {
    ScopedLogCapture log;
    ApplicationManager::SetTargetFrameRate(0);
    EXPECT_EQ(ApplicationManager::TargetFrameRate(), 60);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FrameRate, GoingToTheBackgroundAndBackIsPassedOnAsPause) {
    GetWorld().CreateObject("app").AddComponent<ApplicationManager>();
    GetWorld().CreateObject("app copy").AddComponent<ApplicationManager>();
    // The frame removes the second manager, so each focus change is reported once and not twice.
    Frame();
    std::vector<bool> pauses;
    auto sub = ApplicationManager::OnApplicationPause.Subscribe([&](bool paused) { pauses.push_back(paused); });
    engine->SetFocus(false);
    engine->SetFocus(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace mivo
