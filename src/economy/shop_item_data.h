#pragma once
// One cat character of the shop, as the packaged list "Json/CharacterData"
// describes it, and the reader of that list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "catalogue/song_info.h"

namespace mivo {

class Resources;

enum class ItemUnlockType : std::int32_t { Free = 0, Currency = 1, Ad = 2, Progression = 3 };
enum class DataVersion : std::int32_t { Version1 = 0, Version2 = 1 };

std::string_view ItemUnlockTypeName(ItemUnlockType type);

struct ShopItemData : ItemBaseData {
    // Also the skin name of the cat's skeleton and part of the store keys.
    std::string id;
    // What the shop and the cards call it ("Mocha").
    std::string name;
    ItemUnlockType unlockType = ItemUnlockType::Free;
    // Coins (Currency), rewarded videos (Ad) or completed songs (Progression).
    std::int32_t price = 0;
    // Picture resource names.
    std::string previewIcon;
    std::string previewImage;
    std::string previewLocked;
    DataVersion dataVersion = DataVersion::Version1;
    // Sound resource name; empty: none.
    std::string sound;

    ShopItemData() { itemType = ListItemType::Character; }
};

// The resource name of the character list.
inline constexpr const char* kCharacterDataResource = "Json/CharacterData";

// The characters of "Json/CharacterData" in list order; none when the list is
// missing or unreadable. A row without an id, or with the id of an earlier row,
// is left out; a row with an unknown unlock kind, a price that is not a whole
// number from 0, or an Ad / Progression price of 0 is kept as Free; each such
// row is one Warning naming it.
std::optional<std::vector<ShopItemData>> ReadShopItemData(const Resources& resources);
// The same from the list as read (an object with "listItems"); none when it is no
// such object. `source` names it in the log lines.
std::optional<std::vector<ShopItemData>> ParseShopItemData(const nlohmann::json& list, std::string_view source);

}  // namespace mivo
