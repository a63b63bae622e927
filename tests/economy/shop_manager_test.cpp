// The shop of cat characters: which are unlocked, the worn characters and their
// fallbacks, videos towards an Ad character, songs towards the Progression ones,
// and a character list that is missing.
#include "economy/shop_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setting_manager.h"
#include "economy_fixture.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "support/temp_folder.h"

namespace mivo::economy_test {
namespace {

// Tests drive a shop manager over a six-character list and check its answers against the key-value
// store behind it. Apart from the test of the missing list, each test calls Open first, then
// writes keys such as itemUnlocked.latte or itemProgression.hazel straight to the store, or goes
// through the shop and reads the keys back. Flags, coins and progress can be changed after Open
// and still count, whereas the worn characters are set up in the store before the managers restart
// and the list is opened again. Table-driven tests clear the store for each case so that no key
// carries over.
std::vector<std::string> Ids(const std::vector<ShopItemData>& items) {
    std::vector<std::string> ids;
    for (const ShopItemData& item : items) ids.push_back(item.id);
    return ids;
}

class Shop : public EconomyTest {
protected:
    void Open() { shop->Initialize(SmallList()); }
    // Needs an id of the opened list, because the pointer that the lookup returns is turned into a
    // reference.
    const ShopItemData& ById(const std::string& id) {
        const ShopItemData* item = shop->GetItemDataById(id);
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
};

TEST_F(Shop, UnlockedByKindByFlagOrByTheAdminSwitch) {
    Open();
    struct Case {
        const char* id;
        bool flagStored, unlockAll, unlocked;
    };
    // Mocha needs neither flag nor switch, while latte and hazel stay locked until their flag is
    // stored. Caramel has no flag in its case, so only the switch can unlock it.
    for (const Case c : {Case{"mocha", false, false, true}, Case{"latte", false, false, false},
                         Case{"latte", true, false, true}, Case{"caramel", false, true, true},
                         Case{"hazel", false, false, false}, Case{"hazel", true, false, true}}) {
        SCOPED_TRACE(std::string(c.id) + (c.flagStored ? ", flag" : "") + (c.unlockAll ? ", unlock all" : ""));
        // Clearing comes before the flag and the switch are written, or the flag of an earlier
        // case would unlock latte or hazel in a later one. The shop is not reopened, so its answer
        // must follow the store as it is now.
        store->DeleteAll();
        if (c.flagStored) store->SetInt(std::string("itemUnlocked.") + c.id, 1);
        SettingManager::SetBool(SettingName::UnlockAllItems, c.unlockAll);
        EXPECT_EQ(shop->IsItemUnlocked(ById(c.id)), c.unlocked);
    }
}

TEST_F(Shop, TheAdminSwitchShowsEverythingUnlockedWithoutWritingFlagsNorMovingProgression) {
    Open();
    SettingManager::SetBool(SettingName::UnlockAllItems, true);
    EXPECT_EQ(Ids(shop->GetUnlockedItems(ListItemType::Character)),
              (std::vector<std::string>{"mocha", "berry", "latte", "caramel", "hazel", "sakura"}));
    EXPECT_FALSE(store->HasKey("itemUnlocked.latte"));
    ASSERT_NE(shop->GetProgressionItem(), nullptr);
    // The switch makes hazel and sakura count as unlocked, so a search that skipped unlocked items
    // by that answer would find nobody here. Getting hazel shows that the progression choice does
    // not depend on the switch.
    EXPECT_EQ(shop->GetProgressionItem()->id, "hazel");
    EXPECT_TRUE(shop->GetUnlockedItems(ListItemType::Song).empty());
}

TEST_F(Shop, UnlockingAnnouncesFirstThenStoresTheFlag) {
    Open();
    std::vector<std::string> heard;
    // The listener looks into the store while the event is being raised, so each entry records
    // whether the flag existed at that moment. Code that reacts to this event cannot rely on the
    // stored flag yet.
    Subscription listening = ShopManager::OnItemUnlocked.Subscribe([&](const ShopItemData& item) {
        heard.push_back(item.id + (store->HasKey("itemUnlocked." + item.id) ? " stored" : " not yet stored"));
    });
    shop->UnlockItem(ById("latte"));
    EXPECT_EQ(heard, (std::vector<std::string>{"latte not yet stored"}));
    EXPECT_EQ(store->GetInt("itemUnlocked.latte"), 1);
    EXPECT_EQ(Ids(shop->GetUnlockedItems(ListItemType::Character)), (std::vector<std::string>{"mocha", "berry", "latte"}));
}

TEST_F(Shop, BuyingWithExactlyThePriceLeavesNoCoins) {
    Open();
    store->SetInt("currency.Coin", 300);
    const ShopItemData& latte = ById("latte");
    // Spending and unlocking are two separate calls, and the caller makes both. The balance of 300
    // equals latte's price, so this covers the boundary where price and coins are the same.
    ASSERT_TRUE(coins->SpendCurrency(CurrencyType::Coin, latte.price));
    shop->UnlockItem(latte);
    EXPECT_EQ(coins->GetCurrencyValue(CurrencyType::Coin), 0);
    EXPECT_TRUE(shop->IsItemUnlocked(latte));
}

TEST_F(Shop, AnAdCharacterOfPriceThreeIsUnlockedByTheThirdVideo) {
    Open();
    const ShopItemData& caramel = ById("caramel");
    struct Step {
        bool unlocks;
        int progression;
    };
    int video = 0;
    // The first two videos are counted as 1 and 2. The third would reach the price of 3, so it
    // unlocks the character instead of being stored, and the progression stays at 2.
    for (const Step s : {Step{false, 1}, Step{false, 2}, Step{true, 2}}) {
        SCOPED_TRACE("video " + std::to_string(++video));
        EXPECT_EQ(shop->AddAdProgression(caramel), s.unlocks);
        EXPECT_EQ(shop->GetProgression("caramel"), s.progression);
        EXPECT_EQ(shop->IsItemUnlocked(caramel), s.unlocks);
    }
}

TEST_F(Shop, SongsCountTowardsTheFirstProgressionCharacterUntilItsPriceThenTheNext) {
    Open();
    struct Case {
        int hazel, sakura;
        bool hazelUnlocked;
        const char* earning;  // "" for none
    };
    // Progress decides, not the flag: hazel at 3 passes the turn to sakura although hazel is not
    // unlocked, and hazel at 2 keeps earning although its flag is set. Sakura still earns at 5 and
    // is done at 6, which leaves nobody.
    for (const Case c : {Case{0, 0, false, "hazel"}, Case{2, 0, false, "hazel"}, Case{3, 0, false, "sakura"},
                         Case{3, 5, true, "sakura"}, Case{3, 6, false, ""}, Case{2, 6, true, "hazel"}}) {
        SCOPED_TRACE("hazel " + std::to_string(c.hazel) + ", sakura " + std::to_string(c.sakura));
        store->DeleteAll();
        store->SetInt("itemProgression.hazel", c.hazel);
        store->SetInt("itemProgression.sakura", c.sakura);
        if (c.hazelUnlocked) store->SetInt("itemUnlocked.hazel", 1);
        const ShopItemData* earning = shop->GetProgressionItem();
        EXPECT_EQ(earning ? earning->id : std::string(), c.earning);
    }
}

TEST_F(Shop, ProgressionIsStoredAtOnceAndOnlyGrows) {
    Open();
    shop->SetProgression("hazel", 2);
    EXPECT_EQ(store->GetInt("itemProgression.hazel"), 2);
    // The capture begins after the first write, so the single warning belongs to the attempt to
    // lower 2 to 1.
    ScopedLogCapture log;
    shop->SetProgression("hazel", 1);
    EXPECT_EQ(shop->GetProgression("hazel"), 2);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST_F(Shop, TheCatsWearTheStoredCharactersOrFallBackToTheFirstTwo) {
    struct Case {
        const char* storedLeft;
        const char* storedRight;
        const char* left;
        const char* right;
        std::size_t warnings;
    };
    // Each side falls back on its own, the left to the first item and the right to the second. An
    // id that is not in the list costs one warning, a missing key none. Both cats may end up in
    // the same character, as with berry and gone.
    for (const Case c : {Case{"", "", "mocha", "berry", 0}, Case{"latte", "hazel", "latte", "hazel", 0},
                         Case{"retired_cat", "", "mocha", "berry", 1}, Case{"berry", "gone", "berry", "berry", 1}}) {
        SCOPED_TRACE(std::string(c.storedLeft) + " / " + c.storedRight);
        store->DeleteAll();
        if (*c.storedLeft) store->SetString("LeftCharacter", c.storedLeft);
        if (*c.storedRight) store->SetString("RightCharacter", c.storedRight);
        // The managers start anew on the keys just written. The log is captured only afterwards,
        // so warnings from the restart itself are not counted.
        Restart();
        ScopedLogCapture log;
        Open();
        ASSERT_NE(shop->GetCurrentCharacter(true), nullptr);
        ASSERT_NE(shop->GetCurrentCharacter(false), nullptr);
        EXPECT_EQ(shop->GetCurrentCharacter(true)->id, c.left);
        EXPECT_EQ(shop->GetCurrentCharacter(false)->id, c.right);
        EXPECT_EQ(log.Count(LogSeverity::Warning), c.warnings);
    }
}

TEST_F(Shop, TheSkinDropDownsListTheCharactersOfTheList) {
    Open();
    // Locked characters are offered too, in list order: without any stored flag only mocha and
    // berry are unlocked.
    EXPECT_EQ(SettingManager::GetDropdownOptions(SettingName::LeftCatSkin),
              (std::vector<std::string>{"mocha", "berry", "latte", "caramel", "hazel", "sakura"}));
    EXPECT_EQ(SettingManager::CharacterSkinIds(), SettingManager::GetDropdownOptions(SettingName::RightCatSkin));
}

TEST_F(Shop, ChoosingACharacterWearsItAndRemembersIt) {
    Open();
    shop->SetCurrentCharacter(ById("latte"), true);
    EXPECT_EQ(shop->GetCurrentCharacter(true)->id, "latte");
    EXPECT_EQ(SettingManager::GetString(SettingName::LeftCharacter), "latte");
    // Back to the default: nothing stored, the default answers.
    shop->SetCurrentCharacter(ById("berry"), false);
    EXPECT_FALSE(store->HasKey("RightCharacter"));
    // The store keeps its keys over the restart, so latte must come back from its key and berry
    // from the absence of one.
    Restart();
    Open();
    EXPECT_EQ(shop->GetCurrentCharacter(true)->id, "latte");
    EXPECT_EQ(shop->GetCurrentCharacter(false)->id, "berry");
}

TEST_F(Shop, AMissingCharacterListIsOneErrorAndAnEmptyShop) {
    test_support::TempFolder emptyAssets;
    Resources resources(emptyAssets.Path().string());
    // The fixture's engine goes first, then a new one is built on the empty folder with the same
    // store. Initialize without an argument has to load the list from those resources.
    TearDownEngine();
    engine = std::make_unique<Engine>(EngineServices{nullptr, &resources, store.get()});
    StartManagers();
    ScopedLogCapture log;
    shop->Initialize();
    EXPECT_TRUE(log.Contains("Can not load Shop Item Data"));
    EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    EXPECT_TRUE(shop->GetShopItemData().empty());
    EXPECT_EQ(shop->GetCurrentCharacter(true), nullptr);
    EXPECT_EQ(shop->GetProgressionItem(), nullptr);
    EXPECT_EQ(shop->GetNotificationCount(0), 0);
    // The engine holds a pointer to the local resources, so it must be gone before they leave
    // scope.
    TearDownEngine();
}

TEST_F(Shop, IsFoundThroughTheRunningEngine) {
    EXPECT_EQ(ShopManager::Instance(), shop);
    EXPECT_EQ(CurrencyManager::Instance(), coins);
    // A second copy gives way to the first.
    ShopManager& copy = engine->GetWorld().CreateObject("ShopManager").AddComponent<ShopManager>();
    // The frame gives the copy its chance to take over, so the checks below would notice if it
    // replaced the first.
    Frame();
    EXPECT_EQ(ShopManager::Instance(), shop);
    EXPECT_NE(ShopManager::Instance(), &copy);
}

}  // namespace
}  // namespace mivo::economy_test
