// How late a note is seen against its sound, in the window: the whole game played
// by the built-in player through the real SdlHost loop, on SDL's dummy (or disk)
// audio driver, with the audio offset 0 (the dummy driver's only latency is the
// one mixer buffer the device reports).
//
// Method. Right after each frame is handed to the screen (SDL_RenderPresent has
// returned: with vsync the flip, without it the copy to the window system), the
// heard song position is computed from the mixer's own report: the song frame the
// last callback handed out and the counter at that callback, carried on to now,
// minus the one buffer still in the device. The notes of that frame were drawn at
// the note field's placed clock. So
//     lag = heard(at present) - placed clock
// is how far behind its sound a note is drawn on the frame the player is shown:
// positive, seen late. The same figure for the clock read at the frame's start
// (placed clock minus the present lead) is what notes showed before they were
// placed for the screen. What the screen itself adds after the present (a
// compositor, a monitor's scan-out) is not visible here.
//
// Usage: bench_visual_lag [--seconds N] [--song ID] [--fps N]
// Run it with SDL_AUDIODRIVER=dummy (or disk) under xvfb-run, once accelerated and
// once with SDL_RENDER_DRIVER=software.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/command_line.h"
#include "app/main_scene.h"
#include "app/splash_screen.h"
#include "core/setting_manager.h"
#include "core/states_manager.h"
#include "notefield/eatable_collection.h"
#include "platform/engine/engine.h"
#include "platform/host/game_host.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_host.h"

namespace {

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[i];
}

void Report(const char* name, const std::vector<double>& lags) {
    std::vector<double> magnitude;
    for (double lag : lags) magnitude.push_back(std::abs(lag));
    std::printf("%-28s median %6.2f ms   p5 %6.2f   p95 %6.2f   |lag| p95 %6.2f   max %6.2f   (%zu frames)\n", name,
                Percentile(lags, 0.5) * 1000, Percentile(lags, 0.05) * 1000, Percentile(lags, 0.95) * 1000,
                Percentile(magnitude, 0.95) * 1000, Percentile(magnitude, 1.0) * 1000, lags.size());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mivo;
    double seconds = 30.0;
    std::string song = "sprinkle_dash";
    int fps = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (name == "--song") song = argv[i + 1];
        else if (name == "--fps") fps = std::atoi(argv[i + 1]);
    }
    HostOptions hostOptions{MIVO_BUILD_ASSET_DIR, ""};
    hostOptions.fps = fps;
    SdlHost host(hostOptions);
    if (!host.Ok()) {
        std::fprintf(stderr, "bench_visual_lag: no window\n");
        return 1;
    }
    Engine& engine = host.GetEngine();
    auto* audio = dynamic_cast<SdlAudioDevice*>(&engine.Audio());
    if (!audio || !audio->IsOpen()) {
        std::fprintf(stderr, "bench_visual_lag: no audio device (try SDL_AUDIODRIVER=dummy)\n");
        return 1;
    }
    CommandLine options;
    options.logLevel = "none";
    StartAppServices(engine, options);
    SettingManager::SetFloat(SettingName::Latency, 0.0f);
    SettingManager::SetInt(SettingName::LifeCount, 3);
    RegisterMainScene(engine, MainSceneOptions{song, true});
    StartWithSplash(engine, SplashOptions{std::string(StatesManager::gameplayScene), 0});

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double buffer = audio->OutputLatencySeconds();
    std::vector<double> lagShown, lagFrameStart, leads;
    double placed = 0.0, lead = 0.0;
    bool playing = false;
    host.afterFrame = [&] {
        const EatableCollection* notes = EatableCollection::Instance();
        placed = notes ? notes->PlacedClock() : 0.0;
        lead = engine.GetTime().PresentLead();
        playing = audio->IsMusicPlaying() && audio->MusicPosition() > 1.0 &&
                  StatesManager::Instance() && StatesManager::Instance()->GAMESTATE() == GameState::Playing;
    };
    host.afterPresent = [&] {
        const SdlAudioDevice::MusicHandout handout = audio->LastMusicHandout();
        if (!playing || !handout.played) return;
        const double since = static_cast<double>(SDL_GetPerformanceCounter() - handout.handedOutAtTicks) / frequency;
        const double heard = handout.songSeconds + since - buffer;
        lagShown.push_back(heard - placed);
        lagFrameStart.push_back(heard - (placed - lead));
        leads.push_back(lead);
    };
    host.Run(-1, [&] { return audio->MusicPosition() > seconds + 1.0 || !StatesManager::Instance() ||
                              StatesManager::Instance()->GAMESTATE() == GameState::Complete; });

    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    std::printf("bench_visual_lag: song %s, %.0f s, audio driver %s, render driver %s, buffer %.2f ms\n", song.c_str(),
                seconds, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
                renderDriver ? renderDriver : "default", buffer * 1000);
    Report("placed for the screen", lagShown);
    Report("clock at the frame's start", lagFrameStart);
    std::printf("present lead                 median %6.2f ms\n", Percentile(leads, 0.5) * 1000);
    return 0;
}
