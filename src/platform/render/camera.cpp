/*
 * Converts between screen pixels and world units through the camera's visible rectangle. The
 * position and the screen's shape give that rectangle, and both conversion directions measure from
 * its lower-left corner with one pixels-per-unit scale, so they undo each other up to rounding.
 * Enabling and disabling keep the shared registry current, which is where the lookup by world
 * searches.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_registry.h"

namespace mivo {
namespace {

// A zero-sized screen (a minimised window) must not divide by zero.
ScreenSize Usable(ScreenSize s) { return {std::max(s.width, 1), std::max(s.height, 1)}; }

}  // namespace

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    // The registry is shared between worlds, so cameras of other worlds are skipped here.
    for (Camera* camera : RenderRegistry::Instance().Cameras()) {
        if (&camera->GetGameObject().GetWorld() != &world || !camera->IsActiveAndEnabled()) continue;
        if (camera->isMain) return camera;
        if (!first) first = camera;
    }
    return first;
}

Vec2 Camera::Position() const { return GetTransform().Position(); }

float Camera::PixelsPerUnit(ScreenSize screen) const {
    // One scale serves both axes: 1920 pixels over 10 units of height is 192 pixels per unit.
    return static_cast<float>(Usable(screen).height) / WorldHeight();
}

float Camera::WorldWidth(ScreenSize screen) const {
    const ScreenSize s = Usable(screen);
    return WorldHeight() * static_cast<float>(s.width) / static_cast<float>(s.height);
}

Rect Camera::ViewRect(ScreenSize screen) const {
    return Rect::FromCenter(Position(), {WorldWidth(screen), WorldHeight()});
}

Vec2 Camera::ScreenToWorld(Vec2 screenPixels, ScreenSize screen) const {
    const Rect view = ViewRect(screen);
    const float ppu = PixelsPerUnit(screen);
    // With the camera at the origin on a 1080x1920 screen, x = 540 gives -2.8125 + 540 / 192 = 0,
    // the centre.
    return {view.Left() + screenPixels.x / ppu, view.Bottom() + screenPixels.y / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 world, ScreenSize screen) const {
    const Rect view = ViewRect(screen);
    const float ppu = PixelsPerUnit(screen);
    return {(world.x - view.Left()) * ppu, (world.y - view.Bottom()) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screenPixels) const {
    return ScreenToWorld(screenPixels, GetEngine().GetInput().Screen());
}

Vec2 Camera::WorldToScreen(Vec2 world) const { return WorldToScreen(world, GetEngine().GetInput().Screen()); }

void Camera::OnEnable() { RenderRegistry::Instance().Add(*this); }

void Camera::OnDisable() { RenderRegistry::Instance().Remove(*this); }

}  // namespace mivo
