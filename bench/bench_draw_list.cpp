// How long it takes to turn a scene like a song in play into one frame's DrawList
// at 1080 x 1920: a camera, 100 sprites (backdrop, lanes, 60 notes that show only
// inside the track's mask, cats, sparks, interface), 20 tiled hold trails of 4
// points and 3 lines of text. One DrawList is reused across builds, as the
// backends do; text is measured by the estimate (no drawing device here).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"

namespace {

constexpr mivo::ScreenSize kScreen{1080, 1920};
constexpr int kLanes = 6;
constexpr float kLaneWidth = 0.9f;  // six lanes over the 5.6-unit-wide portrait view
constexpr int kNotes = 60;
constexpr int kTrails = 20;
constexpr int kSparks = 15;

float LaneX(int lane) { return (static_cast<float>(lane) - (kLanes - 1) / 2.0f) * kLaneWidth; }

class SongScene {
public:
    SongScene() {
        world.CreateObject("camera").AddComponent<mivo::Camera>();

        // The track window: notes are drawn only inside it, so they slide in
        // under the top bar and vanish at the line of cats.
        mivo::GameObject& track = world.CreateObject("track mask");
        track.GetTransform().SetPosition({0, 0.5f});
        track.AddComponent<mivo::SpriteMask>().size = mivo::Vec2{5.4f, 8};

        AddSprite("backdrop", "art/bg/stage", {0, 0}, {5.625f, 10}, "Background");
        for (int lane = 0; lane < kLanes; ++lane) {
            AddSprite("lane", "art/ui/lane", {LaneX(lane), 0.5f}, {0.85f, 8}, "Background").sortingOrder = 1;
        }
        for (int i = 0; i < kTrails; ++i) {
            mivo::LineRenderer& trail = world.CreateObject("hold trail").AddComponent<mivo::LineRenderer>();
            const float x = LaneX(i % kLanes);
            const float y = -4.5f + 0.45f * static_cast<float>(i);
            // A hold that bends once towards the next lane and back, as slides do.
            trail.points = {{x, y}, {x, y + 1.0f}, {x + 0.3f, y + 1.6f}, {x + 0.3f, y + 2.4f}};
            trail.SetWidth(0.35f);
            trail.texture = "art/notes/hold";
            trail.textureMode = mivo::LineTextureMode::Tile;
            trail.textureScale = 2;
            trail.textureOffset = 0.25f * static_cast<float>(i);
            trail.sortingLayer = "Notes";
            trail.sortingOrder = -1;
            trail.maskInteraction = mivo::MaskInteraction::VisibleInsideMask;
        }
        for (int i = 0; i < kNotes; ++i) {
            // 10 rows of 6 from below the cats to above the top bar: some are cut
            // by the mask, some lie wholly outside it.
            const float y = -5 + 10.5f * static_cast<float>(i / kLanes) / (kNotes / kLanes);
            mivo::SpriteRenderer& note =
                AddSprite("note", "art/notes/note", {LaneX((i * 7) % kLanes), y}, {0.8f, 0.3f}, "Notes");
            note.maskInteraction = mivo::MaskInteraction::VisibleInsideMask;
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            AddSprite("shadow", "art/cats/shadow", {LaneX(lane), -4.05f}, {0.8f, 0.2f}, "Cats");
            AddSprite("cat", "art/cats/cat_" + std::to_string(lane), {LaneX(lane), -3.6f}, {0.85f, 0.85f}, "Cats")
                .sortingOrder = 1;
        }
        for (int i = 0; i < kSparks; ++i) {
            AddSprite("spark", "art/fx/spark", {LaneX(i % kLanes) + 0.1f * static_cast<float>(i % 3), -3.2f + 0.1f * i},
                   {0.3f, 0.3f}, "Effects")
                .color = mivo::Color::FromHex(0xFFD23F);
        }
        AddSprite("pause", "art/ui/pause", {2.4f, 4.55f}, {0.6f, 0.6f}, "UI");
        mivo::SpriteRenderer& panel = AddSprite("score panel", "art/ui/panel", {0, 4.55f}, {1, 1}, "UI");
        panel.drawMode = mivo::SpriteRenderer::DrawMode::Sliced;
        panel.size = mivo::Vec2{2.4f, 0.7f};
        panel.border = {0.25f, 0.25f, 0.25f, 0.25f};
        AddSprite("progress back", "art/ui/progress", {0, 4.05f}, {4.8f, 0.12f}, "UI");
        AddSprite("progress fill", "art/ui/progress_fill", {-1.2f, 4.05f}, {2.4f, 0.12f}, "UI").sortingOrder = 1;
        AddSprite("heart", "art/ui/heart", {-2.4f, 4.55f}, {0.4f, 0.4f}, "UI");
        AddSprite("heart", "art/ui/heart", {-1.95f, 4.55f}, {0.4f, 0.4f}, "UI");

        AddText("score", "128450", {0, 4.55f}, 0.45f);
        AddText("combo", "87 COMBO", {0, 1.5f}, 0.6f);
        AddText("title", "Night Market Stroll", {0, 4.05f}, 0.25f);

        engine.RunFrame(1.0 / 60);  // objects join, renderers and the mask are live
    }

    mivo::Engine engine;
    mivo::World& world = engine.GetWorld();
    int sprites = 0;

private:
    mivo::SpriteRenderer& AddSprite(const std::string& name, const std::string& picture, mivo::Vec2 position,
                                 mivo::Vec2 size, const char* layer) {
        mivo::GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        mivo::Sprite sprite;
        sprite.picture = picture;
        sprite.size = size;
        mivo::SpriteRenderer& renderer = object.AddComponent<mivo::SpriteRenderer>(sprite);
        renderer.sortingLayer = layer;
        ++sprites;
        return renderer;
    }

    void AddText(const std::string& name, const std::string& text, mivo::Vec2 position, float size) {
        mivo::GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        mivo::TextRenderer& renderer = object.AddComponent<mivo::TextRenderer>();
        renderer.text = text;
        renderer.font = mivo::TextRenderer::kBoldFont;
        renderer.size = size;
        renderer.sortingLayer = "UI";
        renderer.sortingOrder = 2;
    }
};

void BM_DrawListBuild(benchmark::State& state) {
    SongScene scene;
    if (scene.sprites != 100) {
        state.SkipWithError("the scene must hold 100 sprites");
        return;
    }
    mivo::DrawList list;
    for (auto _ : state) {
        list.Clear();
        mivo::RenderSystem::Build(scene.world, kScreen, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    if (list.items.empty()) {
        state.SkipWithError("the build drew nothing");
        return;
    }
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["vertices"] = static_cast<double>(list.VertexCount());
}
BENCHMARK(BM_DrawListBuild);

}  // namespace
