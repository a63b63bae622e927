#pragma once
// Shared by the economy tests: an engine on a store (in memory unless a test
// opens a file store) with the coin balance and the shop on their app-wide
// objects, a UI system with one canvas, frames of 60 Hz real time with the game's
// time scale at 0 (as while the result screen is up), and a small character list.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/setting_manager.h"
#include "economy/currency_manager.h"
#include "economy/shop_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"
#include "support/frame_step.h"
#include "support/game_statics.h"

namespace mivo::economy_test {

inline ShopItemData Item(std::string id, ItemUnlockType unlock, int price = 0) {
    ShopItemData item;
    item.id = id;
    item.name = id;
    item.unlockType = unlock;
    item.price = price;
    item.previewImage = "art/cats/skins/" + id + "/preview";
    item.previewLocked = "art/cats/skins/" + id + "/preview_locked";
    return item;
}

// Two free defaults, then one character of each other kind, and a second
// Progression one behind the first.
inline std::vector<ShopItemData> SmallList() {
    return {Item("mocha", ItemUnlockType::Free),          Item("berry", ItemUnlockType::Free),
            Item("latte", ItemUnlockType::Currency, 300), Item("caramel", ItemUnlockType::Ad, 3),
            Item("hazel", ItemUnlockType::Progression, 3), Item("sakura", ItemUnlockType::Progression, 6)};
}

class EconomyTest : public testing::Test {
protected:
    EconomyTest() {
        test_support::ResetGameStatics(LogLevel::None);
        SettingManager::UseStore(store.get());
        engine->GetTime().SetTimeScale(0);
        engine->GetInput().SetScreenSize({540, 960});
        StartManagers();
    }
    ~EconomyTest() override {
        TearDownEngine();
        SettingManager::UseStore(nullptr);
        test_support::ClearGameSeams();
    }

    // The game closed and started again on `on` (the fixture's store unless
    // given): new engine, new managers, nothing read yet.
    void Restart(KeyValueStore* on = nullptr) {
        TearDownEngine();
        KeyValueStore* next = on ? on : store.get();
        SettingManager::UseStore(next);
        engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, next});
        engine->GetTime().SetTimeScale(0);
        engine->GetInput().SetScreenSize({540, 960});
        ui = std::make_unique<UiSystem>(*engine);
        canvas = std::make_unique<UiCanvas>(*ui, "screen");
        StartManagers();
    }
    void TearDownEngine() {
        canvas.reset();
        ui.reset();
        engine.reset();  // objects go first, while the store still exists
    }

    // The app-wide objects as the program makes them (not yet initialised).
    void StartManagers() {
        World& world = engine->GetWorld();
        coins = &world.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
        shop = &world.CreateObject("ShopManager").AddComponent<ShopManager>();
    }
    void Frame() { engine->RunFrame(test_support::kFrame); }
    void Advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / test_support::kFrame));
        for (int i = 0; i < frames; ++i) Frame();
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineServices{nullptr, nullptr, store.get()});
    std::unique_ptr<UiSystem> ui = std::make_unique<UiSystem>(*engine);
    std::unique_ptr<UiCanvas> canvas = std::make_unique<UiCanvas>(*ui, "screen");
    CurrencyManager* coins = nullptr;
    ShopManager* shop = nullptr;
};

}  // namespace mivo::economy_test
