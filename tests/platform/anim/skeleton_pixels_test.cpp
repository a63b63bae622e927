// The fixture skeleton drawn by the real render device (SDL's software renderer,
// as the headless backend draws): each slot's picture lands where its bones put
// it, a skin swaps the pictures, flipping mirrors, and a slot's colour tints.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_render_device.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")"; }

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24; }

Rgb Hex(unsigned hex) {
    return {static_cast<int>(hex >> 16 & 0xFF), static_cast<int>(hex >> 8 & 0xFF), static_cast<int>(hex & 0xFF)};
}

constexpr unsigned kBackground = 0x202028;
constexpr unsigned kBody = 0x3050ff, kGingerBody = 0xff8000, kOpen = 0x00c000, kGingerOpen = 0xffff00;

class SkeletonPixels : public testing::Test {
protected:
    // 270 x 480 pixels, orthographic size 5: 48 pixels a unit, the origin in the middle.
    static constexpr int kWidth = 270, kHeight = 480;

    SkeletonPixels() {
        const std::pair<const char*, unsigned> art[] = {{"body", kBody},      {"ginger_body", kGingerBody},
                                                         {"open", kOpen},      {"ginger_open", kGingerOpen},
                                                         {"fist", 0x800080}, {"tail", 0xffffff}};
        std::filesystem::create_directories(folder.Path() / "test");
        for (const auto& [name, colour] : art) {
            char fill[8];
            std::snprintf(fill, sizeof fill, "#%06x", colour);
            std::ofstream(folder.File(std::string("test/") + name + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                   "<rect width=\"16\" height=\"16\" fill=\"" << fill << "\"/></svg>";
        }
        resources = std::make_unique<Resources>(folder.Path().string());
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) {
            device = std::make_unique<SdlRenderDevice>(renderer, *resources);
            device->SetGameArea({0, 0, kWidth, kHeight});
        }
        world.CreateObject("camera").AddComponent<Camera>().backgroundColor = Color::FromHex(kBackground);
        GameObject& o = world.CreateObject("arm");
        o.GetTransform().SetPosition({0, -3});
        arm = &o.AddComponent<SkeletonAnimation>();
        arm->SetData(anim_test::Fixture());
    }
    ~SkeletonPixels() override {
        device.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void SetUp() override { ASSERT_NE(renderer, nullptr) << SDL_GetError(); }

    void Draw() {
        DrawList list;
        RenderSystem::Build(world, device->GameArea(), list);
        device->Render(list, RenderSystem::BackgroundColor(world));
        SDL_RenderFlush(renderer);
    }
    Rgb At(Vec2 world) const {
        const int x = static_cast<int>(kWidth / 2 + world.x * 48), y = static_cast<int>(kHeight / 2 - world.y * 48);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    test_support::TempFolder folder;
    std::unique_ptr<Resources> resources;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    Engine engine;
    World& world = engine.GetWorld();
    SkeletonAnimation* arm = nullptr;
};

// In the setup pose, with the object at (0, -3): the body picture (2 x 2, pivot
// at its bottom middle) covers x -1..1, y -3..-1; the hand picture (x 0.5..1,
// y 4..6 of the skeleton) covers y 1..3.
TEST_F(SkeletonPixels, EachPictureLandsWhereItsBonesPutIt) {
    Draw();
    EXPECT_PRED2(Near, At({0, -2}), Hex(kBody)) << At({0, -2});
    EXPECT_PRED2(Near, At({0.75f, 2}), Hex(kOpen)) << At({0.75f, 2});
    EXPECT_PRED2(Near, At({0.25f, 2}), Hex(kBackground)) << At({0.25f, 2});

    arm->flipX = true;
    Draw();
    EXPECT_PRED2(Near, At({-0.75f, 2}), Hex(kOpen)) << At({-0.75f, 2});
    EXPECT_PRED2(Near, At({0.75f, 2}), Hex(kBackground)) << At({0.75f, 2});
}

// The ginger hand (1 x 1, centred on the lower bone, stretched 2 along it) covers
// x 0.5..1.5, y -2..0; the ginger body (centred on the root) y -4..-2.
TEST_F(SkeletonPixels, ASkinSwapsThePictures) {
    ASSERT_TRUE(arm->SetSkin("ginger"));
    Draw();
    EXPECT_PRED2(Near, At({1, -1}), Hex(kGingerOpen)) << At({1, -1});
    EXPECT_PRED2(Near, At({0, -3.5f}), Hex(kGingerBody)) << At({0, -3.5f});
    EXPECT_PRED2(Near, At({0.75f, 2}), Hex(kBackground)) << At({0.75f, 2});
}

// The tail picture is white, its slot red at half alpha: red over the background, half and half.
TEST_F(SkeletonPixels, TheSlotColourTintsItsPicture) {
    Draw();
    const Rgb back = Hex(kBackground);
    const Rgb expected{(255 + back.r) / 2, back.g / 2, back.b / 2};
    EXPECT_PRED2(Near, At({-1.3f, -3.3f}), expected) << At({-1.3f, -3.3f});
}

}  // namespace
}  // namespace mivo
