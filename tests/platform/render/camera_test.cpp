/*
 * Tests how Camera converts between screen pixels and world units, and which camera counts as the
 * main one. The view is twice orthographicSize high, and its width follows from the screen's
 * shape. Most conversions are given a screen size directly; the short overloads take it from the
 * engine's input, so that has to be set first. All cameras live in the fixture's world, where the
 * main-camera test switches them on and off.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace mivo {
namespace {

struct CameraCase {
    ScreenSize screen;
    Vec2 position;
    float orthographicSize;
};

class CameraTest : public testing::Test {
protected:
    Camera& AddCamera(const char* name, Vec2 position = {}, float size = 5) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }

    Engine engine;
    // Refers into the engine, so it must be declared after it.
    World& world = engine.GetWorld();
};

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    const std::vector<CameraCase> cases{
        {{540, 960}, {0, 0}, 5},
        {{1080, 1920}, {3, -7.5f}, 5},
        {{270, 480}, {-1, 2}, 2.5f},
        {{1000, 1000}, {0.25f, 0}, 8},
        {{1920, 1080}, {100, 100}, 5},
    };
    Camera& camera = AddCamera("camera");
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height << " size " << c.orthographicSize);
        camera.GetTransform().SetPosition(c.position);
        camera.orthographicSize = c.orthographicSize;
        const float w = static_cast<float>(c.screen.width);
        const float h = static_cast<float>(c.screen.height);
        // Two opposite corners, the middle and an uneven point, so that an error in either scale
        // or offset shows.
        for (Vec2 px : {Vec2{0, 0}, Vec2{w, h}, Vec2{w / 2, h / 2}, Vec2{13.5f, h - 1}}) {
            // Hides the fixture's world inside this loop.
            const Vec2 world = camera.ScreenToWorld(px, c.screen);
            const Vec2 back = camera.WorldToScreen(world, c.screen);
            // This tolerance is in pixels, while those for centre and corner below are in world
            // units.
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
        // The screen's centre is the camera; its bottom-left the view's bottom-left.
        const Vec2 centre = camera.ScreenToWorld({w / 2, h / 2}, c.screen);
        EXPECT_NEAR(centre.x, c.position.x, 1e-4f);
        EXPECT_NEAR(centre.y, c.position.y, 1e-4f);
        const Vec2 corner = camera.ScreenToWorld({0, 0}, c.screen);
        EXPECT_NEAR(corner.y, c.position.y - c.orthographicSize, 1e-4f);
        EXPECT_NEAR(corner.x, c.position.x - camera.WorldWidth(c.screen) / 2, 1e-4f);
        // For example, 1920 pixels at size 5 show 10 units, which is 192 pixels per unit.
        EXPECT_FLOAT_EQ(camera.PixelsPerUnit(c.screen), h / (2 * c.orthographicSize));
    }
}

TEST_F(CameraTest, PortraitScreenShowsTenByFiveAndAHalfUnits) {
    Camera& camera = AddCamera("camera", {1, 1});
    const ScreenSize phone{1080, 1920};
    // The height is 10 units, so the width is 10 * 1080 / 1920 = 5.625.
    EXPECT_FLOAT_EQ(camera.WorldWidth(phone), 5.625f);
    EXPECT_FLOAT_EQ(camera.WorldHeight(), 10);
    const Rect view = camera.ViewRect(phone);
    // Half the width, 2.8125, lies to the left of the camera at x = 1; the top is 1 + 5 = 6.
    EXPECT_FLOAT_EQ(view.Left(), 1 - 2.8125f);
    EXPECT_FLOAT_EQ(view.Top(), 6);
    // Screen y is up: a point above the camera is in the upper half.
    EXPECT_GT(camera.WorldToScreen({1, 3}, phone).y, 960);
}

TEST_F(CameraTest, ConvenienceOverloadsUseTheInputScreen) {
    Camera& camera = AddCamera("camera");
    engine.GetInput().SetScreenSize({270, 480});
    // The top edge of the screen lies one orthographicSize above the camera, which stands at 0.
    EXPECT_FLOAT_EQ(camera.ScreenToWorld(Vec2{270, 480}).y, 5);
    EXPECT_FLOAT_EQ(camera.WorldToScreen(Vec2{0, 0}).x, 135);
}

TEST_F(CameraTest, MainCameraIsTheMarkedOneElseTheFirstLive) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& first = AddCamera("first");
    Camera& second = AddCamera("second");
    EXPECT_EQ(Camera::Main(world), &first);
    second.isMain = true;
    EXPECT_EQ(Camera::Main(world), &second);
    second.GetGameObject().SetActive(false);
    // The mark counts only while its camera is live, so the choice falls back to the first.
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, ZeroSizedScreenDoesNotDivideByZero) {
    Camera& camera = AddCamera("camera");
    // By the formula tested above, zero height gives 0 pixels per unit, and dividing by that would
    // yield infinity or NaN. Only a finite result is asked for, not a certain value.
    const Vec2 p = camera.ScreenToWorld({0, 0}, {0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace mivo
