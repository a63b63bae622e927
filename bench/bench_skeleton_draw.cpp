// Two cats of 40 bones and 40 pictures each, posed and drawn every frame at
// 540 x 960 with the software renderer, as the headless backend draws:
//   BM_PoseTwoCats               advancing both animations and posing the bones
//   BM_BuildTwoCats              turning both skeletons into the frame's draw list
//   BM_PoseAndDrawTwoCatsSoftware  all of it, rasterised (pictures cached after the
//                                first frame, as in play), the clear included (as
//                                in play, it repaints where the last frame drew);
//                                the target is 0.3 ms.
// The cats are made here (bones in a body, spine, head, legs and tail; every bone
// turning on a Bezier curve, eyes blinking, a tinted shadow), pictured with the
// still cats' parts. MIVO_SKELETON_BENCH_PNG=file.png saves the 150th frame (the
// last before timing: the same picture on every run).
//   BM_PoseAndDrawShippedCatsSoftware  the same frame with the game's own cat
//                                skeleton (art/cats/skeleton), idling with its tail;
//                                skipped when the asset folder has none.
// MIVO_BENCH_ASSET_DIR points the benches at another asset folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_render_device.h"
#include "software_target.h"

namespace {

using nlohmann::json;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

json Keys(float amplitude, float phase) {
    return json::array({
        {{"at", 0}, {"value", amplitude * phase}, {"curve", json::array({0.33, 0, 0.67, 1})}},
        {{"at", 0.6}, {"value", amplitude}, {"curve", json::array({0.33, 0, 0.67, 1})}},
        {{"at", 1.2}, {"value", -amplitude}, {"curve", json::array({0.33, 0, 0.67, 1})}},
        {{"at", 2.4}, {"value", amplitude * phase}},
    });
}

// 40 bones: root, body, 5 spine, head, 2 ears, 2 eyes, mouth, 4 whiskers,
// 4 legs of 3, 8 tail, 2 paws, shadow; one slot each.
json CatSkeleton(const std::string& art) {
    json bones = json::array();
    json slots = json::array();
    json skin = json::object();
    json channels = json::array();
    int index = 0;
    auto add = [&](const std::string& name, const std::string& parent, float x, float y, const std::string& part,
                   float w, float h) {
        json bone = {{"name", name}, {"position", json::array({x, y})}};
        if (!parent.empty()) bone["parent"] = parent;
        bones.push_back(bone);
        slots.push_back({{"name", name}, {"bone", name}, {"show", part}});
        skin[name + "/" + part] = {{"art", art + part}, {"size", json::array({w, h})}};
        if (name != "root") channels.push_back({{"bone", name}, {"rotation", Keys(4 + index % 5, (index % 3) * 0.5f)}});
        ++index;
    };
    add("root", "", 0, 0, "shadow", 1.6f, 0.3f);
    add("body", "root", 0, 0.2f, "body", 1.3f, 1.1f);
    std::string parent = "body";
    for (int i = 0; i < 5; ++i) {
        add("spine" + std::to_string(i), parent, 0, 0.12f, "body", 0.4f, 0.3f);
        parent = "spine" + std::to_string(i);
    }
    add("head", parent, 0, 0.5f, "head", 1.2f, 1.0f);
    add("ear_l", "head", -0.35f, 0.4f, "head", 0.3f, 0.3f);
    add("ear_r", "head", 0.35f, 0.4f, "head", 0.3f, 0.3f);
    add("eye_l", "head", -0.2f, 0.05f, "eyes_open", 0.3f, 0.15f);
    add("eye_r", "head", 0.2f, 0.05f, "eyes_open", 0.3f, 0.15f);
    add("mouth", "head", 0, -0.2f, "mouth_closed", 0.3f, 0.2f);
    for (int i = 0; i < 4; ++i) {
        add("whisker" + std::to_string(i), "head", i < 2 ? -0.4f : 0.4f, -0.1f * (i % 2), "mouth_chew", 0.3f, 0.08f);
    }
    for (int leg = 0; leg < 4; ++leg) {
        std::string above = "body";
        for (int part = 0; part < 3; ++part) {
            const std::string name = "leg" + std::to_string(leg) + "_" + std::to_string(part);
            add(name, above, part == 0 ? -0.45f + 0.3f * leg : 0, -0.12f, "body", 0.18f, 0.2f);
            above = name;
        }
    }
    parent = "body";
    for (int i = 0; i < 8; ++i) {
        add("tail" + std::to_string(i), parent, i == 0 ? 0.6f : 0.12f, 0.05f, "body", 0.16f, 0.1f);
        parent = "tail" + std::to_string(i);
    }
    add("paw_l", "leg0_2", 0, -0.1f, "mouth_sad", 0.2f, 0.1f);
    add("paw_r", "leg3_2", 0, -0.1f, "mouth_sad", 0.2f, 0.1f);
    add("shadow", "root", 0, 0, "shadow", 1.2f, 0.2f);
    for (const char* eye : {"eye_l", "eye_r"}) {
        skin[std::string(eye) + "/eyes_closed"] = {{"art", art + "eyes_closed"}, {"size", json::array({0.3, 0.15})}};
        channels.push_back({{"slot", eye}, {"show", json::array({{{"at", 0}, {"value", "eyes_open"}},
                                                                  {{"at", 2.0}, {"value", "eyes_closed"}},
                                                                  {{"at", 2.2}, {"value", "eyes_open"}}})}});
    }
    channels.push_back({{"slot", "shadow"}, {"color", json::array({{{"at", 0}, {"value", "#ffffffc0"}},
                                                                   {{"at", 1.2}, {"value", "#ffffff80"}},
                                                                   {{"at", 2.4}, {"value", "#ffffffc0"}}})}});
    return {{"mivoSkeleton", 1},
            {"bones", bones},
            {"slots", slots},
            {"skins", {{"default", skin}}},
            {"animations", {{"idle", {{"length", 2.4}, {"channels", channels}}}}}};
}

const char* AssetDir() {
    const char* dir = std::getenv("MIVO_BENCH_ASSET_DIR");
    return dir ? dir : MIVO_BUILD_ASSET_DIR;
}

struct TwoCats {
    // The bench's own cats of 40 bones, or (shipped) the game's cat skeleton.
    explicit TwoCats(const mivo::Resources* shipped = nullptr) {
        engine.GetInput().SetScreenSize({kWidth, kHeight});
        mivo::GameObject& cam = engine.GetWorld().CreateObject("camera");
        cam.AddComponent<mivo::Camera>().isMain = true;
        const char* sides[] = {"left", "right"};
        for (int i = 0; i < 2; ++i) {
            const auto data = shipped ? mivo::LoadSkeletonFile(*shipped, "art/cats/skeleton")
                                      : mivo::LoadSkeletonData(CatSkeleton(std::string("art/cats/") + sides[i] + "/"),
                                                               std::string("bench/cat_") + sides[i]);
            mivo::GameObject& object = engine.GetWorld().CreateObject(sides[i]);
            object.GetTransform().SetPosition({i == 0 ? -1.3f : 1.3f, -3.5f});
            cats[i] = &object.AddComponent<mivo::SkeletonAnimation>();
            cats[i]->SetData(data);
            cats[i]->flipX = i == 1;
            if (shipped) {
                cats[i]->State().SetAnimation(0, "Idle_Start", true);
                cats[i]->State().SetAnimation(1, "Tail", true);
            } else {
                cats[i]->State().SetAnimation(0, "idle", true);
            }
        }
    }
    int Bones() const { return static_cast<int>(cats[0]->Data().bones.size()); }

    mivo::Engine engine;
    mivo::SkeletonAnimation* cats[2] = {};
};

void BM_PoseTwoCats(benchmark::State& state) {
    TwoCats scene;
    for (auto _ : state) {
        for (mivo::SkeletonAnimation* cat : scene.cats) {
            cat->State().Update(1.0f / 60);
            cat->Pose();
        }
    }
    state.counters["bones per cat"] = scene.Bones();
}
BENCHMARK(BM_PoseTwoCats)->Unit(benchmark::kMicrosecond);

void BM_BuildTwoCats(benchmark::State& state) {
    TwoCats scene;
    mivo::DrawList list;
    for (auto _ : state) mivo::RenderSystem::Build(scene.engine.GetWorld(), {kWidth, kHeight}, list);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_BuildTwoCats)->Unit(benchmark::kMicrosecond);

// One frame: the world's update (the cats' animations), the draw list, the
// software renderer, every drawing finished.
void DrawFrames(benchmark::State& state, const mivo::Resources* shipped) {
    mivo::bench::SoftwareTarget target(kWidth, kHeight);
    if (!target.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    mivo::Resources resources(AssetDir());
    if (shipped && !resources.Exists("art/cats/skeleton")) {
        state.SkipWithError("no art/cats/skeleton in the asset folder");
        return;
    }
    mivo::SdlRenderDevice device(target.renderer, resources);
    device.SetSoftwareTarget(target.surface);  // as the headless backend draws
    device.SetGameArea({0, 0, kWidth, kHeight});
    TwoCats scene(shipped ? &resources : nullptr);
    mivo::DrawList list;
    const auto frame = [&] {
        scene.engine.RunFrame(1.0 / 60);
        mivo::RenderSystem::Build(scene.engine.GetWorld(), {kWidth, kHeight}, list);
        device.Render(list, mivo::Color::FromHex(0xFFF4E6));
        SDL_RenderFlush(target.renderer);
    };
    for (int i = 0; i < 150; ++i) frame();  // every picture rasterised once, every pose met
    // The frame before timing, the same on every run, so two builds' pictures compare.
    if (const char* png = std::getenv("MIVO_SKELETON_BENCH_PNG")) device.SavePng(png);
    for (auto _ : state) frame();
    state.counters["bones per cat"] = scene.Bones();
    state.counters["draw items"] = static_cast<double>(list.items.size());
}

void BM_PoseAndDrawTwoCatsSoftware(benchmark::State& state) { DrawFrames(state, nullptr); }
BENCHMARK(BM_PoseAndDrawTwoCatsSoftware)->Unit(benchmark::kMicrosecond);

void BM_PoseAndDrawShippedCatsSoftware(benchmark::State& state) {
    const mivo::Resources resources(AssetDir());
    DrawFrames(state, &resources);
}
BENCHMARK(BM_PoseAndDrawShippedCatsSoftware)->Unit(benchmark::kMicrosecond);

// The same frame with no cats. A frame repaints only what the last one drew
// when its clear colour stays, so this is the floor under
// BM_PoseAndDrawTwoCatsSoftware; BM_WholeClearSoftware changes the colour every
// frame, so the whole screen is painted: what a frame whose background changes costs.
void BM_EmptyFrameSoftware(benchmark::State& state) {
    mivo::bench::SoftwareTarget target(kWidth, kHeight);
    if (!target.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    mivo::Resources resources(AssetDir());
    mivo::SdlRenderDevice device(target.renderer, resources);
    device.SetSoftwareTarget(target.surface);  // as the headless backend draws
    device.SetGameArea({0, 0, kWidth, kHeight});
    mivo::DrawList list;
    for (auto _ : state) {
        device.Render(list, mivo::Color::FromHex(0xFFF4E6));
        SDL_RenderFlush(target.renderer);
    }
}
BENCHMARK(BM_EmptyFrameSoftware)->Unit(benchmark::kMicrosecond);

void BM_WholeClearSoftware(benchmark::State& state) {
    mivo::bench::SoftwareTarget target(kWidth, kHeight);
    if (!target.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    mivo::Resources resources(AssetDir());
    mivo::SdlRenderDevice device(target.renderer, resources);
    device.SetSoftwareTarget(target.surface);
    device.SetGameArea({0, 0, kWidth, kHeight});
    mivo::DrawList list;
    unsigned frame = 0;
    for (auto _ : state) {
        device.Render(list, mivo::Color::FromHex(++frame % 2 ? 0xFFF4E6 : 0xFFF4E7));
        SDL_RenderFlush(target.renderer);
    }
}
BENCHMARK(BM_WholeClearSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace
