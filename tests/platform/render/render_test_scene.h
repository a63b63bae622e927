#pragma once
// A scene with one camera at the origin, for the render tests: 540x960 pixels,
// orthographic size 5, so one world unit is 96 pixels and the view spans
// x -2.8125..2.8125, y -5..5.

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace mivo {

class RenderScene : public testing::Test {
protected:
    static constexpr ScreenSize kScreen{540, 960};
    static constexpr float kPpu = 96;

    RenderScene() {
        GameObject& cam = world.CreateObject("camera");
        camera = &cam.AddComponent<Camera>();
    }

    SpriteRenderer& AddSprite(const std::string& picture, Vec2 position = {}, Vec2 size = {1, 1}) {
        GameObject& o = world.CreateObject(picture);
        o.GetTransform().SetPosition(position);
        Sprite s;
        s.picture = picture;
        s.size = size;
        return o.AddComponent<SpriteRenderer>(s);
    }

    DrawList Build() {
        DrawList list;
        RenderSystem::Build(world, kScreen, list);
        return list;
    }

    // The pictures of the items, in drawing order.
    static std::vector<std::string> Pictures(const DrawList& list) {
        std::vector<std::string> names;
        for (const DrawItem& item : list.items) names.push_back(item.picture);
        return names;
    }

    Engine engine;
    World& world = engine.GetWorld();
    Camera* camera = nullptr;
};

}  // namespace mivo
