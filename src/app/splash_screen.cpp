/*
 * Builds the start-up scene: a camera, a background and one object that carries both the view and
 * the SplashScene controller. The controller knows the view just as a ProgressFill and reports
 * progress through SetFillAmount. The view creates its canvas in Awake and works without a UI
 * system, in which case nothing is drawn and progress reports are dropped. The scene has to be
 * registered before it can be loaded by name, which StartWithSplash does in that order.
 */
#include "app/splash_screen.h"

#include <memory>

#include "app/scene_parts.h"
#include "core/splash_scene.h"
#include "platform/engine/engine.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mivo {
namespace {

// Half the visible height in world units; the background sprite is made twice this, 17.8, to fill
// the view from top to bottom.
constexpr float kCameraHalfHeight = 8.9f;
constexpr const char* kBarPicture = "art/ui/progress_bar";
// The bar in canvas units; its picture is 160 x 40 with ends of its height's radius.
constexpr Vec2 kBarSize{640.0f, 48.0f};
// Half the bar's height, 24 units, so the ends stay round.
constexpr float kBarEnd = kBarSize.y * 0.5f;
// The same end measured in the picture: a radius of 20 out of a width of 160, or 0.125.
constexpr float kBarEndFraction = 20.0f / 160.0f;

// The splash's screen over the field's background: the game's name and the
// progress bar, a rounded strip that fills from the left.
class SplashScreenView : public Component, public ProgressFill {
public:
    void SetFillAmount(float amount) override {
        // Without a UI system there is no fill image, and the amount is ignored.
        if (m_fill) m_fill->fillAmount = amount;
    }
    // The bar's fill as drawn; for tests.
    float FillAmount() const { return m_fill ? m_fill->fillAmount : 0.0f; }

protected:
    void Awake() override {
        UiSystem* ui = UiSystem::Of(GetEngine());
        if (!ui) {
            PlatformLog::Warning("Splash: this engine has no UI; the name and the progress bar are not shown");
            return;
        }
        m_canvas = std::make_unique<UiCanvas>(*ui, "splash");
        m_canvas->keyboardNavigation = false;
        UiText& title = m_canvas->Add<UiText>("splash_title", "Mivo Cats", 150);
        title.font = UiText::kBoldFont;
        title.color = Color::FromHex(0xfff3c4);
        title.shadowColor = Color{0.16f, 0.1f, 0.26f, 0.55f};
        title.rect = UiRectTransform::At({0.5f, 0.62f}, {0, 0}, {1000, 200});
        UiText& tagline = m_canvas->Add<UiText>("splash_tagline", "two cats, two fingers", 54);
        tagline.color = Color::FromHex(0xffe6f2);
        tagline.rect = UiRectTransform::At({0.5f, 0.555f}, {0, 0}, {1000, 80});
        // Only the two ends are sliced off. Of the 640 units, 24 at each side keep their shape and
        // the 592 between them stretch.
        const UiBorder ends{kBarEnd, 0, kBarEnd, 0};
        const UiBorder endFractions{kBarEndFraction, 0, kBarEndFraction, 0};
        UiImage& track = m_canvas->Add<UiImage>("splash_progress_track", kBarPicture, Color::FromHex(0x5b4685));
        track.rect = UiRectTransform::At({0.5f, 0.45f}, {0, 0}, kBarSize);
        track.Sliced(ends, endFractions);
        // A child of the track stretched over it, so both share one place and size. The canvas
        // owns the image; m_fill merely points to it.
        m_fill = &track.Add<UiImage>("splash_progress", kBarPicture, Color::FromHex(0xff9cc8));
        m_fill->rect = UiRectTransform::Stretch();
        m_fill->Sliced(ends, endFractions);
        m_fill->Filled(UiFillMethod::Horizontal, UiFillOrigin::Left, 0);
    }

private:
    std::unique_ptr<UiCanvas> m_canvas;
    UiImage* m_fill = nullptr;
};

void BuildSplashScene(World& world, const SplashOptions& options) {
    auto& camera = world.CreateObject("Splash Camera").AddComponent<Camera>();
    camera.isMain = true;
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = Color::FromHex(0x3b2a5c);
    AddSprite(world, "Background", "art/field/background", {0, 0}, {10.0f, 2 * kCameraHalfHeight}, "Background", -100);

    GameObject& splashObject = world.CreateObject("SplashScene");
    // Inactive while it is put together, so that the controller does not start before its bar,
    // next scene and loading time are set.
    splashObject.SetActive(false);
    auto& view = splashObject.AddComponent<SplashScreenView>();
    auto& splash = splashObject.AddComponent<SplashScene>();
    splash.progressBar = &view;
    splash.mainScene = options.nextScene;
    splash.loadingTimeout = options.loadingSeconds;
    splashObject.SetActive(true);
}

}  // namespace

void RegisterSplashScene(Engine& engine, const SplashOptions& options) {
    // The options are copied into the builder, which runs later, when the scene loads.
    engine.Scenes().Register(SplashScene::kSceneName, [options](World& world) { BuildSplashScene(world, options); });
}

void StartWithSplash(Engine& engine, const SplashOptions& options) {
    RegisterSplashScene(engine, options);
    engine.Scenes().LoadScene(SplashScene::kSceneName);
}

}  // namespace mivo
