// The coin display and the progression picture as the player sees them, drawn
// by the headless backend over a plain backdrop: the coin is gold, the preview
// fills from the bottom over its silhouette, the activated one shines. The
// picture (economy_widgets.png) goes to a temp folder, or into the folder
// MIVO_ECONOMY_PICTURES names, for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/setting_manager.h"
#include "economy/currency_display.h"
#include "economy/currency_manager.h"
#include "economy/progression_item.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/headless/headless_host.h"
#include "platform/log/platform_log.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "support/game_statics.h"
#include "support/png_pixel.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

using Rgb = std::array<int, 3>;

// The canvas is 1080 x 1920, the picture 540 x 960: half a canvas unit per pixel.
Rgb PixelAt(const std::string& png, float canvasX, float canvasY) {
    const auto colour = test_support::PixelOfPng(png, static_cast<int>(canvasX / 2), static_cast<int>((1920 - canvasY) / 2));
    EXPECT_TRUE(colour.has_value()) << png;
    return colour.value_or(Rgb{-1, -1, -1});
}

TEST(EconomyPictures, CoinAndProgressionAsDrawn) {
    test_support::ResetGameStatics(LogLevel::None);
    auto host = std::make_unique<HeadlessHost>(HostOptions{MIVO_TEST_ASSET_DIR, ""});
    SettingManager::UseStore(&host->Store());
    Engine& engine = host->GetEngine();
    World& world = engine.GetWorld();
    auto& coins = world.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    auto& shop = world.CreateObject("ShopManager").AddComponent<ShopManager>();
    ScopedLogCapture log;
    shop.Initialize();
    coins.AddCurrency(CurrencyType::Coin, 1250, false);
    host->Store().SetInt("itemProgression.hazel", 1);
    host->Store().SetInt("itemProgression.sakura", 6);

    auto canvasOwner = std::make_unique<UiCanvas>(*UiSystem::Of(engine), "economy");
    UiCanvas& canvas = *canvasOwner;
    world.CreateObject("Camera").AddComponent<Camera>();
    UiImage& backdrop = canvas.Add<UiImage>("backdrop", "", Color{0.36f, 0.25f, 0.47f, 1});
    backdrop.rect = UiRectTransform::Stretch();
    CurrencyDisplay& display = canvas.Add<CurrencyDisplay>();
    display.rect = UiRectTransform::At({0, 1}, {60, -60}, {400, 110}, {0, 1});
    // One being earned (1 of 3), one reached and activated (6 of 6).
    ProgressionItem& earning = canvas.Add<ProgressionItem>("earning");
    earning.rect = UiRectTransform::At({0.5f, 0.5f}, {-260, 0}, {400, 500});
    earning.SetData(*shop.GetItemDataById("hazel"));
    ProgressionItem& reached = canvas.Add<ProgressionItem>("reached");
    reached.rect = UiRectTransform::At({0.5f, 0.5f}, {260, 0}, {400, 500});
    reached.SetData(*shop.GetItemDataById("sakura"));
    reached.Activate();
    reached.SetUnlocked();
    for (int i = 0; i < 3; ++i) host->StepFrame();

    test_support::TempFolder pictures;
    const char* keep = std::getenv("MIVO_ECONOMY_PICTURES");
    const std::filesystem::path out = (keep ? std::filesystem::path(keep) : pictures.Path()) / "economy_widgets.png";
    ASSERT_TRUE(host->SaveScreenshot(out.string()));
    const std::string png = out.string();

    EXPECT_EQ(display.Text(), "1250");
    EXPECT_EQ(earning.Label().text, "33%");
    std::string lines;
    for (const LogEntry& entry : log.Entries()) {
        if (entry.severity != LogSeverity::Info) lines += entry.message + "\n";
    }
    EXPECT_TRUE(lines.empty()) << "every picture found and drawn:\n" << lines;

    // The coin's face, left of the number: gold (much more red than blue).
    const Rect coin = display.Icon().CanvasRect();
    const Rgb gold = PixelAt(png, coin.x + coin.width * 0.3f, coin.y + coin.height * 0.5f);
    EXPECT_GT(gold[0], 200);
    EXPECT_LT(gold[2], 140);
    // The reached character shines behind itself: above its head, bare backdrop
    // over the earning one, a ray lights the reached one.
    const auto aboveHead = [&](const ProgressionItem& item) {
        const Rect r = item.CanvasRect();
        return PixelAt(png, r.x + r.width / 2, r.y + r.height + 40);
    };
    EXPECT_NEAR(aboveHead(earning)[0], 92, 6) << "the backdrop's own colour";
    EXPECT_GT(aboveHead(reached)[0], aboveHead(earning)[0] + 40);
    // The earning one is filled a third of the way up: its chest, above the
    // fill, is the dark silhouette; its feet, below, the character's own colours.
    const Rect preview = earning.ItemPreview().CanvasRect();
    const Rgb chest = PixelAt(png, preview.x + preview.width / 2, preview.y + preview.height * 0.55f);
    const Rgb feet = PixelAt(png, preview.x + preview.width * 0.3f, preview.y + preview.height * 0.1f);
    EXPECT_LT(chest[0] + chest[1] + chest[2], 250) << "silhouette";
    EXPECT_GT(feet[0] + feet[1] + feet[2], chest[0] + chest[1] + chest[2] + 150) << "the cat itself";
    canvasOwner.reset();
    host.reset();
    SettingManager::UseStore(nullptr);
    test_support::ClearGameSeams();
}

}  // namespace
}  // namespace mivo
