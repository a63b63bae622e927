/*
 * Reads the shop's characters from JSON into a list, repairing or leaving out bad rows instead of
 * failing as a whole. ReadShopItemData loads the resource and hands it to ParseShopItemData, which
 * passes each row through ReadRow and drops repeated ids. Only a missing resource or a wrong outer
 * shape gives nullopt; an empty listItems gives an empty list, so callers can tell the two apart.
 */
#include "economy/shop_item_data.h"

#include <array>
#include <set>
#include <string>
#include <nlohmann/json.hpp>

#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"

namespace mivo {
namespace {

// The position is the enum's numeric value, used in both directions by casts, so this order must
// match ItemUnlockType.
constexpr std::array<std::string_view, 4> kUnlockNames = {"Free", "Currency", "Ad", "Progression"};

// A field that is missing or not a string reads as empty, so a wrong type in the data never throws
// here.
std::string TextField(const nlohmann::json& row, const char* name) {
    const auto found = row.find(name);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The match is exact, including case: "ad" is not "Ad".
std::optional<ItemUnlockType> UnlockTypeNamed(const std::string& name) {
    for (std::size_t i = 0; i < kUnlockNames.size(); ++i) {
        if (kUnlockNames[i] == name) return static_cast<ItemUnlockType>(i);
    }
    return std::nullopt;
}

std::optional<ShopItemData> ReadRow(const nlohmann::json& row, std::size_t index, std::string_view source) {
    const std::string where = std::string(source) + " item " + std::to_string(index);
    if (!row.is_object() || TextField(row, "id").empty()) {
        PlatformLog::Warning(where + ": no id; the item is left out");
        return std::nullopt;
    }
    ShopItemData item;
    item.id = TextField(row, "id");
    item.name = TextField(row, "name");
    if (item.name.empty()) item.name = item.id;
    item.previewIcon = TextField(row, "previewIcon");
    item.previewImage = TextField(row, "previewImage");
    item.previewLocked = TextField(row, "previewLocked");
    item.sound = TextField(row, "sound");
    // Any text but "Version1", or none, means Version2.
    item.dataVersion = TextField(row, "dataVersion") == "Version1" ? DataVersion::Version1 : DataVersion::Version2;

    const std::string unlock = TextField(row, "unlockType");
    if (const auto type = UnlockTypeNamed(unlock)) {
        item.unlockType = *type;
    } else {
        // The type stays as ShopItemData initialises it.
        PlatformLog::Warning(where + " '" + item.id + "': unknown unlockType '" + unlock + "'; it is Free");
    }
    const auto price = row.find("price");
    // The range is checked in 64 bits before narrowing: 3000000000 is refused instead of wrapping.
    // A fraction, or even 2.0, is not an integer in JSON terms and is refused too.
    const bool whole = price != row.end() && price->is_number_integer() &&
                       price->get<std::int64_t>() >= 0 && price->get<std::int64_t>() <= INT32_MAX;
    if (whole) {
        item.price = price->get<std::int32_t>();
    } else if (item.unlockType != ItemUnlockType::Free) {
        // Only priced types get here; a Free item may lack a price without a Warning.
        PlatformLog::Warning(where + " '" + item.id + "': price missing or not a whole number from 0; it is Free");
        item.unlockType = ItemUnlockType::Free;
    }
    // A price of nothing would count as reached before a single song or video.
    if (item.price == 0 && (item.unlockType == ItemUnlockType::Ad || item.unlockType == ItemUnlockType::Progression)) {
        // Currency with price 0 is not changed: it remains a purchase that costs nothing.
        PlatformLog::Warning(where + " '" + item.id + "': " + std::string(ItemUnlockTypeName(item.unlockType)) +
                             " with price 0; it is Free");
        item.unlockType = ItemUnlockType::Free;
    }
    return item;
}

}  // namespace

std::string_view ItemUnlockTypeName(ItemUnlockType type) {
    const auto i = static_cast<std::size_t>(type);
    // A value outside the table reads as "Free" instead of indexing past its end.
    return i < kUnlockNames.size() ? kUnlockNames[i] : "Free";
}

std::optional<std::vector<ShopItemData>> ParseShopItemData(const nlohmann::json& list, std::string_view source) {
    if (!list.is_object()) return std::nullopt;
    const auto items = list.find("listItems");
    if (items == list.end() || !items->is_array()) return std::nullopt;
    std::vector<ShopItemData> result;
    std::set<std::string> ids;
    // The index counts rows of the source from 0, including those left out, so a Warning points at
    // the right row.
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto item = ReadRow((*items)[i], i, source);
        if (!item) continue;
        // Two rows of one id would share their unlock and progression keys.
        if (!ids.insert(item->id).second) {
            PlatformLog::Warning(std::string(source) + " item " + std::to_string(i) + ": a second '" + item->id +
                                 "'; the first one stays");
            continue;
        }
        // The kept items stay in the order of the source. The set holds its own copy of the id, so
        // moving the item away does not disturb the duplicate check.
        result.push_back(std::move(*item));
    }
    return result;
}

std::optional<std::vector<ShopItemData>> ReadShopItemData(const Resources& resources) {
    const std::optional<nlohmann::json> list = resources.LoadJson(kCharacterDataResource);
    if (!list) return std::nullopt;
    return ParseShopItemData(*list, kCharacterDataResource);
}

}  // namespace mivo
