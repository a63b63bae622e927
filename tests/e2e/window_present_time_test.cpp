// The window backend's side of "notes on the bar when they are heard": a song
// played through the real SdlHost loop (SDL's dummy audio driver, on Xvfb) with an
// audio offset. Every frame the note field must be placed with the heard position
// plus the lead the loop measured, and the heard position must trail what the
// mixer handed out by its buffer plus the offset.
//
// It runs as its own ctest entry, window_present_time_xvfb, which sets
// MIVO_WINDOW_TEST: the X and GL drivers a window loads keep allocations that
// LeakSanitizer cannot name, so that entry runs without leak checks, as the
// window smoke test does; elsewhere in this executable the test skips itself.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_host.h"
#include "support/game_statics.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// Records each frame in LateUpdate: after the game has placed the notes, before
// the frame is drawn, so the drawing's time does not count against the clock.
class WindowFrameProbe : public Component {
public:
    struct Record {
        double placed = 0;
        double heard = 0;
        double lead = 0;
        double handedOutNow = 0;  // the mixer's last report carried on to now, no latency
        bool playing = false;
    };
    SdlAudioDevice* audio = nullptr;
    std::vector<Record> frames;

protected:
    void LateUpdate() override {
        const EatableCollection* notes = EatableCollection::Instance();
        if (!notes) return;
        Record r;
        r.placed = notes->PlacedClock();
        r.heard = audio->MusicPosition();
        r.lead = GetEngine().GetTime().PresentLead();
        r.playing = audio->IsMusicPlaying();
        const SdlAudioDevice::MusicHandout handout = audio->LastMusicHandout();
        if (handout.played) {
            const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
            const double since = static_cast<double>(SDL_GetPerformanceCounter() - handout.handedOutAtTicks) / frequency;
            r.handedOutNow = handout.songSeconds + since;
        }
        frames.push_back(r);
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

TEST(WindowPresentTime, NotesArePlacedForTheScreenAndTheOffsetDelaysTheClock) {
    if (!std::getenv("MIVO_WINDOW_TEST")) GTEST_SKIP() << "run by the ctest entry window_present_time_xvfb";
    constexpr float kOffsetMs = 40.0f;
    test_support::ResetGameStatics(LogLevel::None);
    test_support::TempFolder folder;
    auto host = std::make_unique<SdlHost>(HostOptions{MIVO_TEST_ASSET_DIR, (folder.Path() / "data").string()});
    if (!host->Ok()) GTEST_SKIP() << "no window could be opened";
    Engine& engine = host->GetEngine();
    auto* audio = dynamic_cast<SdlAudioDevice*>(&engine.Audio());
    ASSERT_NE(audio, nullptr);
    if (!audio->IsOpen()) GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy opens one)";
    CommandLine options;
    options.logLevel = "none";
    StartAppServices(engine, options);
    SettingManager::SetFloat(SettingName::Latency, kOffsetMs);
    SettingManager::SetInt(SettingName::LifeCount, 3);
    SettingManager::SetFloat(SettingName::InvincibleTime, 10);
    RegisterMainScene(engine, MainSceneOptions{"sprinkle_dash", true});

    WindowFrameProbe* probe = nullptr;
    Subscription loaded = engine.Scenes().SceneLoaded.Subscribe([&](const std::string& scene) {
        if (scene != StatesManager::gameplayScene) return;  // the start-up scene comes first
        probe = &engine.GetWorld().CreateObject("WindowFrameProbe").AddComponent<WindowFrameProbe>();
        probe->audio = audio;
    });
    StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0});
    host->Run(60 * 15, [&] { return audio->MusicPosition() > 4.0; });
    ASSERT_GT(audio->MusicPosition(), 4.0) << "the song played in the window";
    ASSERT_NE(probe, nullptr);
    EXPECT_NEAR(audio->OutputLatencySeconds() - kOffsetMs / 1000.0, 512.0 / 44100.0, 0.02)
        << "the offset was handed to the device on top of its buffer";

    std::vector<double> trailing;
    int checked = 0;
    for (const WindowFrameProbe::Record& r : probe->frames) {
        if (!r.playing || r.heard < 1.0) continue;  // settled, well past the start
        EXPECT_NEAR(r.placed, r.heard + r.lead, 1e-9) << "placed for the moment the frame is shown";
        EXPECT_GT(r.lead, 0.0);
        EXPECT_LE(r.lead, 0.050);
        if (r.handedOutNow > 0) trailing.push_back(r.handedOutNow - r.heard);
        ++checked;
    }
    ASSERT_GT(checked, 30);
    // The clock trails the mixer by one buffer and the offset. It is read at the
    // frame's start and compared after the frame's updates, which adds a little.
    const double buffer = audio->OutputLatencySeconds() - kOffsetMs / 1000.0;
    EXPECT_GT(Median(trailing), buffer + kOffsetMs / 1000.0 - 0.004);
    EXPECT_LT(Median(trailing), buffer + kOffsetMs / 1000.0 + 0.012);
    host.reset();
    SettingManager::UseStore(nullptr);
    test_support::ClearGameSeams();
}

}  // namespace
}  // namespace mivo
