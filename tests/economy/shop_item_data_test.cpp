// The character list as the shop reads it: the packaged list itself, and rows
// with a missing or wrong field.
#include "economy/shop_item_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// Checks the character list at two levels: the packaged file through Resources, then small JSON
// texts handed straight to the parser. Both return an optional, where an empty one means that the
// document is no list at all, while a bad row costs only that row and one warning. That is why the
// packaged list must load without warnings: none of its rows was dropped or turned into a free
// one.
TEST(CharacterList, ThePackagedListStartsWithTwoFreeCatsAndHasEveryWayToUnlock) {
    Resources resources(MIVO_TEST_ASSET_DIR);
    ScopedLogCapture log;
    const auto items = ReadShopItemData(resources);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0u);
    ASSERT_GE(items->size(), 2u);
    EXPECT_EQ((*items)[0].unlockType, ItemUnlockType::Free);
    EXPECT_EQ((*items)[1].unlockType, ItemUnlockType::Free);
    std::set<ItemUnlockType> kinds;
    std::set<std::string> ids;
    for (const ShopItemData& item : *items) {
        SCOPED_TRACE(item.id);
        kinds.insert(item.unlockType);
        EXPECT_TRUE(ids.insert(item.id).second) << "a second character with this id";
        EXPECT_EQ(item.itemType, ListItemType::Character);
        for (const std::string& picture : {item.previewIcon, item.previewImage, item.previewLocked}) {
            EXPECT_TRUE(resources.Exists(picture)) << picture;
        }
        if (item.unlockType != ItemUnlockType::Free) {
            EXPECT_GT(item.price, 0);
        }
    }
    EXPECT_EQ(kinds.size(), 4u) << "Free, Currency, Ad and Progression characters";
}

// A row needs an id to be kept. With an id but an unusable unlock type or price it becomes Free,
// with a single warning.
TEST(CharacterList, ARowWithAWrongFieldIsKeptAsFreeOrLeftOut) {
    struct Case {
        const char* row;
        bool kept;
        ItemUnlockType unlock;
        int price;
        bool warned;
    };
    using enum ItemUnlockType;
    // An unknown unlock type keeps its price of 300, whereas an unusable price is reset to 0. The
    // text "3" does not count as a number, and 0 is no valid price for a character that must be
    // earned.
    for (const Case c : {Case{R"({"id":"a","unlockType":"Currency","price":300})", true, Currency, 300, false},
                         Case{R"({"id":"a","unlockType":"Free"})", true, Free, 0, false},
                         Case{R"({"id":"a","unlockType":"Gems","price":300})", true, Free, 300, true},
                         Case{R"({"id":"a","unlockType":"Currency","price":-1})", true, Free, 0, true},
                         Case{R"({"id":"a","unlockType":"Ad","price":"3"})", true, Free, 0, true},
                         Case{R"({"id":"a","unlockType":"Progression","price":0})", true, Free, 0, true},
                         Case{R"({"name":"Nobody","unlockType":"Free"})", false, Free, 0, true},
                         Case{R"(42)", false, Free, 0, true}}) {
        SCOPED_TRACE(c.row);
        ScopedLogCapture log;
        const auto list = nlohmann::json::parse(std::string(R"({"listItems":[)") + c.row + "]}");
        const auto items = ParseShopItemData(list, "test list");
        ASSERT_TRUE(items.has_value());
        // Stops the case here if the row count is wrong, since the first item is indexed below.
        ASSERT_EQ(items->size(), c.kept ? 1u : 0u);
        EXPECT_EQ(log.Count(LogSeverity::Warning), c.warned ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ((*items)[0].unlockType, c.unlock);
            EXPECT_EQ((*items)[0].price, c.price);
            // None of the kept rows gives a name, so the id stands in for it.
            EXPECT_EQ((*items)[0].name, "a");
        }
    }
}

// The first row wins: "a" stays Free, and the later one with a price of 5 is dropped with a
// warning. The order of the others is kept, so "b" is second.
TEST(CharacterList, ASecondRowOfOneIdIsLeftOut) {
    ScopedLogCapture log;
    const auto items = ParseShopItemData(
        nlohmann::json::parse(R"({"listItems":[{"id":"a","unlockType":"Free"},{"id":"b","unlockType":"Free"},)"
                              R"({"id":"a","unlockType":"Currency","price":5}]})"),
        "test list");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].unlockType, ItemUnlockType::Free);
    EXPECT_EQ((*items)[1].id, "b");
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST(CharacterList, AnythingButAListOfItemsIsNoList) {
    // In turn: an array at the top level, a missing "listItems" key, and an object where the array
    // belongs.
    for (const char* text : {R"([])", R"({"items":[]})", R"({"listItems":{}})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseShopItemData(nlohmann::json::parse(text), "test list").has_value());
    }
    // An empty array is still a valid list, one with no characters, and must not be confused with
    // a failed read.
    EXPECT_TRUE(ParseShopItemData(nlohmann::json::parse(R"({"listItems":[]})"), "test list").has_value());
}

}  // namespace
}  // namespace mivo
