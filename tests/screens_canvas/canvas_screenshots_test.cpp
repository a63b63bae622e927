// The canvas's screens as a player sees them at 9:16 and 9:19.5: the home menu,
// the HUD in play, the pause window and the revive offer, each saved (kept with
// MIVO_KEEP_SCREENSHOTS=DIR) and checked where its main element must be drawn.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "support/png_pixel.h"

namespace mivo::canvas_test {
namespace {

// The pixel of the last shot under a point of the node's rectangle (fractions
// of it from its lower-left corner), as the PNG holds it (rows from the top).
std::array<int, 3> PixelOver(CanvasGame& game, const std::string& png, const char* id, Vec2 at) {
    const UiNode* node = game.Ui().FindVisibleById(id);
    EXPECT_NE(node, nullptr) << id;
    if (!node) return {};
    const std::optional<Rect> rect = game.Ui().ScreenRect(*node);
    EXPECT_TRUE(rect.has_value()) << id;
    if (!rect) return {};
    const int height = game.GetEngine().GetInput().Screen().height;
    const int x = static_cast<int>(rect->x + rect->width * at.x);
    const int y = height - 1 - static_cast<int>(rect->y + rect->height * at.y);
    return test_support::PixelOfPng(png, x, y).value_or(std::array<int, 3>{});
}

void ExpectColour(const std::array<int, 3>& pixel, Color want, const char* what) {
    const int expected[3] = {static_cast<int>(want.r * 255), static_cast<int>(want.g * 255), static_cast<int>(want.b * 255)};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], expected[i], 14) << what << ", channel " << i;
}

TEST(CanvasScreenshots, HomeHudPauseAndReviveAtBothShapes) {
    struct Size {
        int width, height;
        const char* name;
    };
    for (const Size size : {Size{1080, 1920, "9x16"}, Size{1080, 2340, "9x19.5"}}) {
        SCOPED_TRACE(size.name);
        CanvasSetup setup;
        setup.resultsShown = 1;
        setup.songsHintPassed = true;
        setup.lives = 1;
        CanvasGame game(setup);
        game.Host().Resize(size.width, size.height);
        const std::string prefix = std::string("canvas_") + size.name + "_";
        auto shot = [&](const char* name) {
            const std::string path = game.Shot(prefix + name + ".png");
            return path;
        };

        game.ToHomeMenu();
        game.RunFor(0.5);
        std::string png = shot("home");
        EXPECT_TRUE(game.TextVisible("Caramel Catwalk"));
        ExpectColour(PixelOver(game, png, "home/songs", {0.1f, 0.5f}), Color::FromHex(0xEA3370), "songs button");

        game.Keys(Key::A, Key::Right, true);
        ASSERT_TRUE(game.RunUntilState(GameState::Playing, 5));
        game.RunFor(1.0);
        png = shot("hud");
        ExpectColour(PixelOver(game, png, "hud/pause", {0.35f, 0.5f}), canvas_look::kLight, "pause bar");

        game.PressKey(Key::Back);
        game.RunFor(0.4);
        png = shot("pause");
        ExpectColour(PixelOver(game, png, "pause/card", {0.1f, 0.9f}), canvas_look::kCream, "pause card");
        ASSERT_TRUE(game.Tap("pause/resume"));

        game.Keys(Key::Right, Key::Right, false);
        game.Keys(Key::Left, Key::Left, true);  // both cats to the left: a right-hand note falls
        ASSERT_TRUE(game.RunUntilState(GameState::ShowRevive, 30));
        game.RunFor(0.4);
        png = shot("revive");
        ExpectColour(PixelOver(game, png, "revive/card", {0.1f, 0.9f}), canvas_look::kCream, "revive card");
    }
}

}  // namespace
}  // namespace mivo::canvas_test
