// The UI's cost per frame on a busy screen of 200 elements (a song list's worth:
// 40 buttons of a picture and a label, 40 more texts, 40 more pictures, sliced
// and filled among them) on a 540 x 960 screen:
//   BM_UiLayout         the layout pass of every element (done twice a frame:
//                       before the game's Update and before drawing)
//   BM_UiInputFrame     one frame's input side: layout, routing, focus, updates
//   BM_UiBuildDrawList  turning the laid-out screen into the frame's draw list
//   BM_UiDrawSoftware   building and drawing it with SDL's software renderer onto
//                       an ARGB8888 surface, as the headless host does (text and
//                       pictures cached after the first frame, as in play)
// Targets: layout under 1 ms, drawing under 2 ms.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "software_target.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class BusyScreen {
public:
    BusyScreen() {
        engine.GetInput().SetScreenSize({kWidth, kHeight});
        UiCanvas& c = canvas;
        const mivo::UiBorder border{40, 40, 40, 40}, fraction{0.25f, 0.25f, 0.25f, 0.25f};
        for (int i = 0; i < 40; ++i) {
            const float x = (i % 4) * 270.0f - 405.0f;
            const float y = 860.0f - (i / 4) * 190.0f;
            mivo::UiButton& b = c.Add<mivo::UiButton>("button " + std::to_string(i));
            b.rect = mivo::UiRectTransform::At({0.5f, 0.5f}, {x, y}, {250, 90});
            b.Add<mivo::UiImage>("", "art/ui/rounded_rect", mivo::Color::FromHex(0x7ED6B2))
                .Sliced(border, fraction)
                .rect = mivo::UiRectTransform::Stretch();
            b.Add<mivo::UiText>("", "Song " + std::to_string(i + 1), 40).rect = mivo::UiRectTransform::Stretch();
        }
        for (int i = 0; i < 40; ++i) {
            mivo::UiText& t = c.Add<mivo::UiText>("text " + std::to_string(i),
                                                   "Best score " + std::to_string(1000 * i) + ", three stars", 30);
            t.rect = mivo::UiRectTransform::At({0.5f, 0.5f}, {(i % 2) * 540.0f - 270.0f, 880.0f - (i / 2) * 90.0f},
                                               {500, 80});
            t.color = mivo::Color::FromHex(0x4A3B52);
        }
        for (int i = 0; i < 40; ++i) {
            mivo::UiImage& image = c.Add<mivo::UiImage>("image " + std::to_string(i), i % 2 ? "art/ui/circle" : "");
            image.rect = mivo::UiRectTransform::At({0.5f, 0.5f}, {(i % 8) * 130.0f - 455.0f, (i / 8) * 130.0f - 900.0f},
                                                   {110, 110});
            if (i % 4 == 0) image.Filled(mivo::UiFillMethod::Radial360, mivo::UiFillOrigin::Top, 0.7f);
            if (i % 4 == 2) image.Filled(mivo::UiFillMethod::Horizontal, mivo::UiFillOrigin::Left, 0.4f);
        }
    }
    using UiCanvas = mivo::UiCanvas;

    mivo::Engine engine;
    mivo::UiSystem ui{engine};
    UiCanvas canvas{ui, "busy"};
};

int CountElements(const mivo::UiNode& node) {
    int n = 0;
    for (const auto& child : node.Children()) n += 1 + CountElements(*child);
    return n;
}

void BM_UiLayout(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) screen.ui.Layout();
    state.counters["elements"] = CountElements(screen.canvas);
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMillisecond);

void BM_UiInputFrame(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) screen.ui.ProcessFrame();
}
BENCHMARK(BM_UiInputFrame)->Unit(benchmark::kMillisecond);

void BM_UiBuildDrawList(benchmark::State& state) {
    BusyScreen screen;
    mivo::DrawList list;
    for (auto _ : state) {
        list.Clear();
        screen.ui.Build(list);
    }
    state.counters["draw items"] = static_cast<double>(list.items.size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_UiBuildDrawList)->Unit(benchmark::kMillisecond);

using SoftwareTarget = mivo::bench::SoftwareTarget;

void BM_UiDrawSoftware(benchmark::State& state) {
    SoftwareTarget target(kWidth, kHeight);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        mivo::Resources resources(MIVO_BUILD_ASSET_DIR);
        mivo::SdlRenderDevice device(renderer, resources);
        device.SetGameArea({0, 0, kWidth, kHeight});
        BusyScreen screen;
        mivo::DrawList list;
        const auto frame = [&] {
            list.Clear();
            screen.ui.Build(list);
            device.Render(list, mivo::Color::FromHex(0xFFF4E6));
            SDL_RenderFlush(renderer);
        };
        frame();  // rasterises the pictures and texts once, as the first frame of a screen does
        for (auto _ : state) frame();
    }
}
BENCHMARK(BM_UiDrawSoftware)->Unit(benchmark::kMillisecond);

// What the software renderer takes for a frame with nothing on it (clearing the
// screen and the game area): the floor under BM_UiDrawSoftware.
void BM_EmptyFrameSoftware(benchmark::State& state) {
    SoftwareTarget target(kWidth, kHeight);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        mivo::Resources resources(MIVO_BUILD_ASSET_DIR);
        mivo::SdlRenderDevice device(renderer, resources);
        device.SetGameArea({0, 0, kWidth, kHeight});
        mivo::DrawList list;
        for (auto _ : state) {
            device.Render(list, mivo::Color::FromHex(0xFFF4E6));
            SDL_RenderFlush(renderer);
        }
    }
}
BENCHMARK(BM_EmptyFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
