#include "app/splash_screen.h"

#include <algorithm>

#include "app/scene_parts.h"
#include "core/splash_scene.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"

namespace mivo {
namespace {

constexpr const char* kBarPicture = "art/ui/progress_bar";
constexpr float kCameraHalfHeight = 8.9f;
constexpr Vec2 kBarCentre{0.0f, -0.9f};
constexpr Vec2 kBarSize{6.4f, 0.5f};
// The bar's picture is 160 x 40 with round ends of its height's radius.
constexpr float kCapFraction = 20.0f / 160.0f;

// The bar's filled part: a rounded strip grown from the left end of the track.
class SpriteProgressFill : public Component, public ProgressFill {
public:
    SpriteRenderer* fill = nullptr;

    void SetFillAmount(float amount) override {
        if (!fill) return;
        const float clamped = std::clamp(amount, 0.0f, 1.0f);
        // Below the width of the two round ends the strip would fold over itself.
        const float width = std::max(clamped * kBarSize.x, kBarSize.y);
        fill->size = Vec2{width, kBarSize.y};
        fill->GetGameObject().GetTransform().SetLocalPosition({kBarCentre.x - (kBarSize.x - width) * 0.5f, kBarCentre.y});
        fill->color.a = clamped > 0 ? 1.0f : 0.0f;
    }
};

SpriteRenderer& AddBar(World& world, const char* name, Color color, int order) {
    SpriteRenderer& bar = AddSprite(world, name, kBarPicture, kBarCentre, kBarSize, "UI", order);
    bar.drawMode = SpriteRenderer::DrawMode::Sliced;
    // The picture's own shape (4:1) at the bar's height: the ends keep their roundness.
    bar.sprite.size = Vec2{kBarSize.y * 4.0f, kBarSize.y};
    bar.border = {kCapFraction, kCapFraction, 0, 0};
    bar.size = kBarSize;
    bar.color = color;
    return bar;
}

void BuildSplashScene(World& world, const SplashOptions& options) {
    auto& camera = world.CreateObject("Splash Camera").AddComponent<Camera>();
    camera.isMain = true;
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = Color::FromHex(0x3b2a5c);
    AddSprite(world, "Background", "art/field/background", {0, 0}, {10.0f, 2 * kCameraHalfHeight}, "Background", -100);

    TextRenderer& title = AddText(world, "Title", {0, 2.4f}, 1.2f, Color::FromHex(0xfff3c4), 5);
    title.font = TextRenderer::kBoldFont;
    title.text = "Mivo Cats";
    TextRenderer& line = AddText(world, "Tagline", {0, 1.2f}, 0.36f, Color::FromHex(0xffe6f2), 5);
    line.text = "two cats, two fingers";

    AddBar(world, "ProgressTrack", Color::FromHex(0x5b4685), 5);
    SpriteRenderer& fill = AddBar(world, "ProgressFill", Color::FromHex(0xff9cc8), 6);

    GameObject& splashObject = world.CreateObject("SplashScene");
    splashObject.SetActive(false);
    auto& bar = splashObject.AddComponent<SpriteProgressFill>();
    bar.fill = &fill;
    auto& splash = splashObject.AddComponent<SplashScene>();
    splash.progressBar = &bar;
    splash.mainScene = options.nextScene;
    splash.loadingTimeout = options.loadingSeconds;
    splashObject.SetActive(true);
}

}  // namespace

void RegisterSplashScene(Engine& engine, const SplashOptions& options) {
    engine.Scenes().Register(SplashScene::kSceneName, [options](World& world) { BuildSplashScene(world, options); });
}

void StartWithSplash(Engine& engine, const SplashOptions& options) {
    RegisterSplashScene(engine, options);
    engine.Scenes().LoadScene(SplashScene::kSceneName);
}

}  // namespace mivo
