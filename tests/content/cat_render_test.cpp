// The cats as the game draws them: each character's skeleton in its setup pose,
// drawn by the headless host's software renderer through the skeleton component,
// against the character's preview picture (the same parts composed flat on the
// 256 x 320 sheet by tools/art/make_cat_art.py).
//
// The two agree only if every picture sits on its bone where the sheet put it,
// the right way up, in the sheet's order, with the skin's own pictures: a wrong
// pivot, a flipped picture, a missing or foreign part shows up as pixels that
// differ. The right cat is the same skeleton mirrored, so it must match the
// preview mirrored.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

// The sheet at one pixel per sheet pixel: 160 pixels per unit, the origin (the
// mouth) at (128, 168) of the 256 x 320 sheet. The host's screen keeps the game's
// 9:16 shape; the sheet is the middle of it.
constexpr int kWidth = 256, kHeight = 320;
constexpr int kScreenWidth = 576, kScreenHeight = 1024;
constexpr float kSheetPixelsPerUnit = 160;
const Color kBackground = Color::FromHex(0x2b1f3a);

struct Rgba {
    std::vector<Uint8> pixels;  // kWidth * kHeight * 4, rows top down
};

// The middle kWidth x kHeight of a surface.
std::optional<Rgba> ReadRgba(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba || rgba->w < kWidth || rgba->h < kHeight) {
        if (rgba) SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    const int x0 = (rgba->w - kWidth) / 2, y0 = (rgba->h - kHeight) / 2;
    Rgba out;
    out.pixels.resize(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(&out.pixels[std::size_t(y) * kWidth * 4],
                    static_cast<Uint8*>(rgba->pixels) + (y0 + y) * rgba->pitch + x0 * 4, std::size_t(kWidth) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// The preview rasterised at the sheet's size over the camera's background, as a
// player would see it on that background.
std::optional<Rgba> PreviewOverBackground(const std::string& path, bool mirrored) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, kWidth, kHeight) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture) return std::nullopt;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, Uint8(kBackground.r * 255), Uint8(kBackground.g * 255),
                                             Uint8(kBackground.b * 255)));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(picture, nullptr, canvas, nullptr);
    SDL_FreeSurface(picture);
    auto out = ReadRgba(canvas);
    SDL_FreeSurface(canvas);
    if (out && mirrored) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth / 2; ++x) {
                for (int c = 0; c < 4; ++c) {
                    std::swap(out->pixels[(std::size_t(y) * kWidth + x) * 4 + c],
                              out->pixels[(std::size_t(y) * kWidth + (kWidth - 1 - x)) * 4 + c]);
                }
            }
        }
    }
    return out;
}

struct Difference {
    double meanPerChannel = 0;
    // Pixels that no pixel of the other picture within one pixel comes near (a
    // channel more than `farAbove` away): the two rasterisers may put an edge a pixel
    // apart, a misplaced part is off by many.
    double farShare = 0;
};

int WorstChannel(const Rgba& a, std::size_t i, const Rgba& b, std::size_t j) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[j + c])));
    return worst;
}

Difference Compare(const Rgba& a, const Rgba& b, int farAbove = 64) {
    double sum = 0;
    long far = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = (std::size_t(y) * kWidth + x) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
            int nearest = WorstChannel(a, i, b, i);
            for (int dy = -1; dy <= 1 && nearest > farAbove; ++dy) {
                for (int dx = -1; dx <= 1 && nearest > farAbove; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
                    nearest = std::min(nearest, WorstChannel(a, i, b, (std::size_t(ny) * kWidth + nx) * 4));
                }
            }
            far += nearest > farAbove;
        }
    }
    const double count = double(kWidth) * kHeight;
    return {sum / (count * 3), double(far) / count};
}

TEST(CatRender, EveryCharacterIsDrawnByTheGameAsItsPreviewShowsIt) {
    const test_support::TempFolder folder;
    HostOptions options;
    options.assetDir = MIVO_TEST_ASSET_DIR;
    options.width = kScreenWidth;
    options.height = kScreenHeight;
    HeadlessHost host(options);
    World& world = host.GetEngine().GetWorld();
    auto& camera = world.CreateObject("camera").AddComponent<Camera>();
    camera.orthographicSize = kScreenHeight / (2 * kSheetPixelsPerUnit);
    camera.backgroundColor = kBackground;
    // The sheet's middle (128, 160) sits at the middle of the screen.
    camera.GetTransform().SetLocalPosition({0, (168.0f - 160.0f) / kSheetPixelsPerUnit});
    auto& cat = world.CreateObject("cat").AddComponent<SkeletonAnimation>();
    cat.SetData(LoadSkeletonFile(host.GetResources(), "art/cats/skeleton"));
    ASSERT_TRUE(cat.HasData());

    const auto list = host.GetResources().LoadJson("Json/CharacterData");
    ASSERT_TRUE(list.has_value());
    std::vector<Rgba> drawn;
    int index = 0;
    for (const auto& item : (*list)["listItems"]) {
        const std::string id = item.value("id", "");
        // Mirroring is the same for every skin: the two default characters show it.
        const bool mirrorToo = index++ < 2;
        for (const bool mirrored : {false, true}) {
            if (mirrored && !mirrorToo) continue;
            SCOPED_TRACE(id + (mirrored ? " mirrored, as the right cat" : " as the left cat"));
            ScopedLogCapture log;
            ASSERT_TRUE(cat.SetSkin(id));
            cat.flipX = mirrored;
            cat.Pose();
            host.StepFrame();
            const std::string shot = folder.File(id + (mirrored ? "_r.png" : "_l.png"));
            ASSERT_TRUE(host.SaveScreenshot(shot));
            SDL_Surface* loaded = IMG_Load(shot.c_str());
            auto game = ReadRgba(loaded);
            if (loaded) SDL_FreeSurface(loaded);
            const auto preview = PreviewOverBackground(
                host.GetResources().PathOf(item.value("previewImage", "")).value_or(""), mirrored);
            ASSERT_TRUE(game && preview);
            const Difference d = Compare(*game, *preview);
            // Seams where two parts meet and edges a pixel apart cost a few dozen
            // pixels; a misplaced, flipped or missing part costs thousands.
            EXPECT_LT(d.meanPerChannel, 4.0);
            EXPECT_LT(d.farShare, 0.002);
            EXPECT_EQ(log.Count(LogSeverity::Warning) + log.Count(LogSeverity::Error), 0u);
            if (!mirrored) drawn.push_back(std::move(*game));
        }
    }
    // Characters that look alike would not sell: every pair differs clearly (two
    // skins that differ only by a small accessory change under 2 % of the cat).
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            EXPECT_GT(Compare(drawn[i], drawn[j], 32).farShare, 0.05) << (*list)["listItems"][i].value("id", "") << " and "
                                                                 << (*list)["listItems"][j].value("id", "");
        }
    }
}

}  // namespace
}  // namespace mivo
