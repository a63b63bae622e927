/*
 * Turns the live renderers of one world into a list of pixel-space items for a drawing device.
 * Build goes from the camera's view through culling, sorting and mask collection to the meshes of
 * each renderer, which are clipped where asked and passed to Append. The order of the items
 * decides what covers what, so nothing after the sort may rearrange them. The registry's lists are
 * walked in place, so nothing called during those walks may enable or disable a component.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/render/mask_clipping.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/text_measurer.h"

namespace mivo {
namespace {

struct SortEntry {
    int layer;
    int order;
    const Renderer* renderer;
};

// The rectangle is taken once per Build and reused for every renderer the mask affects.
struct LiveMask {
    Rect rect;
    const SpriteMask* mask;
};

// Clamping first keeps the value within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(Clamp01(c) * 255.0f)); }

// Maps world-space `mesh` into pixels and appends it, merged into the last item
// when that one has the same texture.
void Append(const RenderMesh& mesh, const Rect& view, float ppu, DrawList& out) {
    DrawItem probe;
    probe.kind = mesh.kind;
    probe.picture = mesh.picture;
    probe.text = mesh.text;
    probe.roundToTexels = mesh.roundToTexels;
    // Only the last item is tried: joining an earlier one would move this mesh beneath whatever
    // was added in between.
    if (out.items.empty() || !out.items.back().SameTexture(probe) ||
        out.items.back().roundToTexels != mesh.roundToTexels) {
        out.items.push_back(std::move(probe));
    }
    DrawItem& item = out.items.back();
    item.picturePixels.x = std::max(item.picturePixels.x, mesh.pictureWorldSize.x * ppu);
    item.picturePixels.y = std::max(item.picturePixels.y, mesh.pictureWorldSize.y * ppu);

    const int base = static_cast<int>(item.vertices.size());
    item.vertices.reserve(item.vertices.size() + mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        // Pixels run down from the top left of the view while world y runs up: with the view's top
        // at 5 and 100 pixels per unit, y = 3 lands at 200.
        item.vertices.push_back({(v.position.x - view.Left()) * ppu, (view.Top() - v.position.y) * ppu, v.uv.x, v.uv.y,
                                 ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)});
    }
    item.indices.reserve(item.indices.size() + mesh.indices.size());
    // Mesh indices count from zero, so they shift past the vertices already in the item: index 2
    // after four vertices becomes 6.
    for (int index : mesh.indices) item.indices.push_back(base + index);
}

}  // namespace

void RenderSystem::Build(const World& world, ScreenSize screen, DrawList& out) {
    out.Clear();
    const Camera* camera = Camera::Main(world);
    if (!camera) {
        // Build runs for each frame; the flag limits the warning to one per process.
        static bool warned = false;
        if (!warned) PlatformLog::Warning("Render: the scene has no live Camera; nothing is drawn");
        warned = true;
        return;
    }
    if (screen.width <= 0 || screen.height <= 0) return;

    const RenderRegistry& registry = RenderRegistry::Instance();
    const SortingLayers& layers = SortingLayers::Active();

    const float ppu = camera->PixelsPerUnit(screen);
    const Rect view = camera->ViewRect(screen);

    // What is wholly outside the view is left out before the sort: a long chart
    // keeps many notes above the screen.
    std::vector<SortEntry> entries;
    entries.reserve(registry.Renderers().size());
    for (const Renderer* r : registry.Renderers()) {
        if (&r->GetGameObject().GetWorld() != &world || !r->IsActiveAndEnabled()) continue;
        // A renderer that gives no bounds is kept here; its meshes are tested against the view
        // later.
        if (const std::optional<Rect> bounds = r->CullBounds(); bounds && !bounds->Overlaps(view)) continue;
        entries.push_back({layers.Order(r->sortingLayer), r->sortingOrder, r});
    }
    // The registry lists renderers in enable order; a stable sort keeps it for ties.
    std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        // The layer decides first: layer 1 with order 9 comes before layer 2 with order 0.
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });

    std::vector<LiveMask> masks;
    for (const SpriteMask* m : registry.Masks()) {
        if (&m->GetGameObject().GetWorld() == &world && m->IsActiveAndEnabled()) masks.push_back({m->WorldRect(), m});
    }

    const RenderContext context{*camera, screen, ppu, view, TextMeasurer::Active()};

    std::vector<RenderMesh> meshes;
    std::vector<Rect> maskRects;
    for (const SortEntry& entry : entries) {
        const Renderer& renderer = *entry.renderer;
        meshes.clear();
        renderer.BuildMeshes(context, meshes);
        if (meshes.empty()) continue;

        // An empty list has a meaning: with no mask affecting the layer, VisibleInsideMask draws
        // nothing and VisibleOutsideMask draws the whole mesh.
        if (renderer.maskInteraction != MaskInteraction::None) {
            maskRects.clear();
            for (const LiveMask& m : masks) {
                if (m.mask->Affects(renderer.sortingLayer)) maskRects.push_back(m.rect);
            }
        }
        for (const RenderMesh& mesh : meshes) {
            if (mesh.Empty() || !mesh.Bounds().Overlaps(view)) continue;
            switch (renderer.maskInteraction) {
                case MaskInteraction::None: Append(mesh, view, ppu, out); break;
                case MaskInteraction::VisibleInsideMask: {
                    const RenderMesh clipped = ClipInsideMasks(mesh, maskRects);
                    if (!clipped.Empty()) Append(clipped, view, ppu, out);
                    break;
                }
                case MaskInteraction::VisibleOutsideMask: {
                    const RenderMesh clipped = ClipOutsideMasks(mesh, maskRects);
                    if (!clipped.Empty()) Append(clipped, view, ppu, out);
                    break;
                }
            }
        }
    }
}

Color RenderSystem::BackgroundColor(const World& world) {
    // The same camera choice as in Build, so the fill matches the frame drawn over it.
    const Camera* camera = Camera::Main(world);
    return camera ? camera->backgroundColor : Color::Black();
}

}  // namespace mivo
