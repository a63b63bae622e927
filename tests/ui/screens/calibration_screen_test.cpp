// The calibration screen played as a player plays it, in the headless host: taps
// a steady 45 ms behind the clicks give a proposal of about 45 ms, the arrows
// move it, Enter stores it; uneven taps ask for another try; Escape stores
// nothing.
#include "ui/screens/calibration_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "chart/audio_offset.h"
#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_host.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

class Calibration : public testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameStatics(LogLevel::None);
        host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, (folder.Path() / "data").string()});
        CommandLine options;
        options.logLevel = "none";
        StartAppServices(host->GetEngine(), options);
        RegisterCalibrationScene(host->GetEngine());
        host->GetEngine().Scenes().LoadScene(kCalibrationSceneName);
        // The clicks start in the frame the track is answered; the headless track
        // is heard from the next frame on, exactly with virtual time.
        while (!host->Audio().IsMusicPlaying() && host->VirtualTime() < 2) host->StepFrame();
        ASSERT_TRUE(host->Audio().IsMusicPlaying());
        musicStart = host->VirtualTime();
        screen = host->GetEngine().GetWorld().FindObjectsOfType<CalibrationScreen>().front();
    }
    void TearDown() override {
        host.reset();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    // A key press `lagMs` after each tapped click (`lags` per click, in order).
    void TapClicks(const std::vector<double>& lagsMs) {
        std::vector<ScriptedInput> taps;
        for (std::size_t k = 0; k < lagsMs.size(); ++k) {
            const double click = (CalibrationScreen::kCountInBeats + static_cast<int>(k)) * CalibrationScreen::kBeatSeconds;
            const double at = musicStart + click + lagsMs[k] / 1000.0;
            taps.push_back(ScriptedInput::KeyChange(at, Key::Space, true));
            taps.push_back(ScriptedInput::KeyChange(at + 0.05, Key::Space, false));
        }
        host->Script(taps);
    }
    void Press(Key key) {
        const double at = host->VirtualTime();
        host->Script({ScriptedInput::KeyChange(at, key, true), ScriptedInput::KeyChange(at + 0.02, key, false)});
        host->RunUntil(at + 0.05);
    }
    bool RunUntilStep(CalibrationScreen::Step step, double seconds) {
        const double end = host->VirtualTime() + seconds;
        while (screen->CurrentStep() != step && host->VirtualTime() < end) host->StepFrame();
        return screen->CurrentStep() == step;
    }

    test_support::TempFolder folder;
    std::unique_ptr<HeadlessHost> host;
    CalibrationScreen* screen = nullptr;
    double musicStart = 0;
};

TEST_F(Calibration, SteadyLateTapsProposeTheirLagAndEnterStoresIt) {
    // 45 ms late with a human's +-12 ms, read at 60 frames per second.
    TapClicks({57, 37, 49, 33, 54, 42, 52, 35, 46, 39, 56, 43, 50, 36, 48, 44});
    ASSERT_TRUE(RunUntilStep(CalibrationScreen::Step::LiningUp, 14));
    EXPECT_NEAR(screen->OffsetMs(), 45.0f, 9.0f) << "within about half a frame";
    const float proposed = screen->OffsetMs();

    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Left);
    EXPECT_FLOAT_EQ(screen->OffsetMs(), proposed + CalibrationScreen::kKeyStepMs);
    Press(Key::Enter);
    EXPECT_EQ(screen->CurrentStep(), CalibrationScreen::Step::Done);
    EXPECT_FLOAT_EQ(AudioOffset::Milliseconds(), proposed + CalibrationScreen::kKeyStepMs);
    host->RunUntil(host->VirtualTime() + 1.2);
    EXPECT_TRUE(host->GetEngine().QuitRequested()) << "the tool ends after saving";
}

TEST_F(Calibration, UnevenTapsAskForAnotherTry) {
    TapClicks({200, -180, 150, -220, 120, -150, 230, -100, 180, 5, -3, 8, 0, -6, 2, 4});
    ASSERT_TRUE(RunUntilStep(CalibrationScreen::Step::Retry, 14));
    EXPECT_FLOAT_EQ(AudioOffset::Milliseconds(), 0.0f) << "nothing stored";
    Press(Key::Space);
    EXPECT_EQ(screen->CurrentStep(), CalibrationScreen::Step::Tapping);
    EXPECT_LT(host->Audio().MusicPosition(), 0.1) << "the clicks start over";
    // A steady second run is taken.
    musicStart = host->VirtualTime() - host->Audio().MusicPosition();
    TapClicks(std::vector<double>(16, 20.0));
    ASSERT_TRUE(RunUntilStep(CalibrationScreen::Step::LiningUp, 14));
    EXPECT_NEAR(screen->OffsetMs(), 20.0f, 9.0f);
}

TEST_F(Calibration, EscapeLeavesWithoutStoring) {
    TapClicks(std::vector<double>(16, 30.0));
    ASSERT_TRUE(RunUntilStep(CalibrationScreen::Step::LiningUp, 14));
    Press(Key::Back);
    EXPECT_EQ(screen->CurrentStep(), CalibrationScreen::Step::Done);
    EXPECT_FLOAT_EQ(AudioOffset::Milliseconds(), 0.0f);
    host->RunUntil(host->VirtualTime() + 1.2);
    EXPECT_TRUE(host->GetEngine().QuitRequested());
}

}  // namespace
}  // namespace mivo
