// What opening the settings screen costs, on a 540 x 960 screen with SDL's
// software renderer onto an ARGB8888 surface (as the headless host draws):
//   BM_SettingsBuild       building the screen (every header and row, in Awake)
//   BM_SettingsFirstFrame  Show() and the first frame drawn, with every text and
//                          picture rasterised for the first time: the frame a
//                          player waits for when the screen opens
//   BM_SettingsFrame       a later frame of the shown screen (admin rows too)
// Target: no frame over 16 ms.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "core/setting_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_system.h"
#include "software_target.h"
#include "ui/screens/settings_screen.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct SettingsScene {
    explicit SettingsScene(bool admin) {
        mivo::SettingManager::UseStore(store.get());
        mivo::SettingManager::SetInt(mivo::SettingName::AdminMode, admin ? 1 : 0);
        engine.GetInput().SetScreenSize({kWidth, kHeight});
    }
    ~SettingsScene() { mivo::SettingManager::UseStore(nullptr); }

    mivo::SettingsScreen& Build() {
        return engine.GetWorld().CreateObject("SettingsScreen").AddComponent<mivo::SettingsScreen>();
    }

    std::unique_ptr<mivo::KeyValueStore> store = mivo::KeyValueStore::OpenInMemory();
    mivo::Engine engine;
    mivo::UiSystem ui{engine};
};

void BM_SettingsBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<SettingsScene>(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(&scene->Build());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsBuild)->Unit(benchmark::kMillisecond);

void DrawFrame(SettingsScene& scene, mivo::SdlRenderDevice& device, SDL_Renderer* renderer, mivo::DrawList& list) {
    scene.ui.ProcessFrame();
    list.Clear();
    scene.ui.Build(list);
    device.Render(list, mivo::Color::FromHex(0xFFF4E6));
    SDL_RenderFlush(renderer);
}

void BM_SettingsFirstFrame(benchmark::State& state) {
    mivo::bench::SoftwareTarget target(kWidth, kHeight);
    if (!target.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    mivo::Resources resources(MIVO_BUILD_ASSET_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<mivo::SdlRenderDevice>(target.renderer, resources);
        device->SetGameArea({0, 0, kWidth, kHeight});
        auto scene = std::make_unique<SettingsScene>(false);
        mivo::SettingsScreen& screen = scene->Build();
        mivo::DrawList list;
        state.ResumeTiming();
        screen.Show();
        DrawFrame(*scene, *device, target.renderer, list);
        state.PauseTiming();
        scene.reset();
        device.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SettingsFrame(benchmark::State& state) {
    mivo::bench::SoftwareTarget target(kWidth, kHeight);
    if (!target.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    mivo::Resources resources(MIVO_BUILD_ASSET_DIR);
    mivo::SdlRenderDevice device(target.renderer, resources);
    device.SetGameArea({0, 0, kWidth, kHeight});
    SettingsScene scene(true);
    mivo::SettingsScreen& screen = scene.Build();
    screen.Show();
    mivo::DrawList list;
    DrawFrame(scene, device, target.renderer, list);
    for (auto _ : state) DrawFrame(scene, device, target.renderer, list);
}
BENCHMARK(BM_SettingsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
