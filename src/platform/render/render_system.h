#pragma once
// Turns the scene's live renderers into one frame's DrawList.
//
// The backend calls, after each Engine::RunFrame:
//     RenderSystem::Build(world, device.GameArea(), list);
//     device.Render(list, RenderSystem::BackgroundColor(world));
//
// Build draws with Camera::Main(world); without a camera the list stays empty
// (one Warning line the first time). Renderers are sorted by (sorting layer,
// sortingOrder, enable order), stably; each builds world-space meshes, masks
// clip them (mask_clipping.h), meshes wholly outside the view are dropped, and
// the rest are mapped to screen pixels (x right, y DOWN). Consecutive meshes
// with the same texture share one draw item.

#include "platform/engine/math.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"

namespace mivo {

class World;

class RenderSystem {
public:
    // Replaces the contents of `out`.
    static void Build(const World& world, ScreenSize screen, DrawList& out);
    // The main camera's background, black without a camera.
    static Color BackgroundColor(const World& world);
};

}  // namespace mivo
