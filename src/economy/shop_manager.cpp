/*
 * Holds the list of cat characters and combines it with stored player progress to tell what is
 * unlocked, worn or still to be earned. Initialize fills the list once, hands its ids and names to
 * the settings, sets the default characters and only then turns the worn ids into indexes. Unlock
 * flags and progression are read from the store on every question, so no copy here can go stale.
 * The indexes stay valid because the list does not change after loading.
 */
#include "economy/shop_manager.h"

#include <string>

#include "core/setting_manager.h"
#include "core/setting_name.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/platform_log.h"
#include "platform/resources/resources.h"
#include "platform/store/key_value_store.h"

namespace mivo {

ShopManager* ShopManager::Instance() {
    Engine* engine = Engine::Current();
    return engine ? engine->Services().Find<ShopManager>() : nullptr;
}

void ShopManager::Awake() {
    // The returned registration must be kept in the member: it is what OnDestroy drops to give the
    // place back.
    m_provided = GetEngine().Services().Provide<ShopManager>(*this);
    if (!m_provided.Active()) {
        // The registry logged the second provider; the first one keeps the shop.
        GetGameObject().GetWorld().Destroy(GetGameObject());
    }
}

void ShopManager::OnDestroy() { m_provided = {}; }

void ShopManager::Initialize() {
    // Checked here as well as in the overload, so a second call does not read the list again.
    if (m_initialized) return;
    Engine& engine = GetEngine();
    Initialize(engine.HasResources() ? ReadShopItemData(engine.GetResources()) : std::nullopt);
}

void ShopManager::Initialize(std::optional<std::vector<ShopItemData>> items) {
    if (m_initialized) return;
    // Set before the list is checked, so a missing list also counts as initialized: one Error, and
    // no later call tries again.
    m_initialized = true;
    if (!items) {
        PlatformLog::Error("Can not load Shop Item Data");
        return;
    }
    m_items = std::move(*items);
    if (m_items.size() < 2) {
        PlatformLog::Warning(std::string(kCharacterDataResource) + ": " + std::to_string(m_items.size()) +
                             " characters; both cats need one each, so one cat keeps its own look");
    }
    std::vector<std::string> ids, names;
    for (const ShopItemData& item : m_items) {
        ids.push_back(item.id);
        names.push_back(item.name);
    }
    // Two parallel lists: the same position in both is the same character.
    SettingManager::SetCharacterSkins(std::move(ids), std::move(names));
    // The defaults go in before ResolveWornCharacters, which reads the settings and must see them
    // for a player who never chose a character.
    if (m_items.size() > 0) SettingManager::SetDefault(SettingName::LeftCharacter, m_items[0].id);
    if (m_items.size() > 1) SettingManager::SetDefault(SettingName::RightCharacter, m_items[1].id);
    ResolveWornCharacters();
}

// Turns the two stored ids into indexes. A fallback is not written back, so the stored id stays as
// it was. With items A and B and a right id "X", the right cat gets index 1 and "X" stays stored.
void ShopManager::ResolveWornCharacters() {
    auto resolve = [this](SettingName setting, std::size_t fallback) -> std::optional<std::size_t> {
        const std::string id = SettingManager::GetString(setting);
        if (const auto index = IndexOf(id)) return index;
        // In a list of one item the right fallback, index 1, does not exist; the right cat then
        // has no character unless its stored id matches item 0.
        if (fallback >= m_items.size()) return std::nullopt;
        // An empty id falls back without a Warning, as no choice was lost.
        if (!id.empty()) {
            PlatformLog::Warning(std::string(SettingNameText(setting)) + ": no character '" + id + "'; wearing '" +
                                 m_items[fallback].id + "'");
        }
        return fallback;
    };
    m_left = resolve(SettingName::LeftCharacter, 0);
    m_right = resolve(SettingName::RightCharacter, 1);
}

std::optional<std::size_t> ShopManager::IndexOf(const std::string& id) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) return i;
    }
    return std::nullopt;
}

// The pointer leads into m_items: the shop owns the item, and it must not be used after the shop
// is gone.
const ShopItemData* ShopManager::GetItemDataById(const std::string& id) const {
    const auto index = IndexOf(id);
    return index ? &m_items[*index] : nullptr;
}

const ShopItemData* ShopManager::GetCurrentCharacter(bool isLeft) const {
    const std::optional<std::size_t>& index = isLeft ? m_left : m_right;
    return index ? &m_items[*index] : nullptr;
}

// Only the id of the argument counts, so a copy from GetUnlockedItems works as well as a pointer
// into the list.
void ShopManager::SetCurrentCharacter(const ShopItemData& item, bool isLeft) {
    const auto index = IndexOf(item.id);
    if (!index) {
        PlatformLog::Warning("ShopManager: no character '" + item.id + "' in the list; the cat keeps its character");
        return;
    }
    (isLeft ? m_left : m_right) = index;
    SettingManager::SetString(isLeft ? SettingName::LeftCharacter : SettingName::RightCharacter, item.id);
}

std::vector<ShopItemData> ShopManager::GetUnlockedItems(ListItemType itemType) const {
    std::vector<ShopItemData> unlocked;
    for (const ShopItemData& item : m_items) {
        if (item.itemType == itemType && IsItemUnlocked(item)) unlocked.push_back(item);
    }
    return unlocked;
}

bool ShopManager::IsItemUnlocked(const ShopItemData& item) const {
    return SettingManager::GetBool(SettingName::UnlockAllItems) || item.unlockType == ItemUnlockType::Free ||
           SettingManager::Store().GetInt(ITEM_UNLOCK + item.id, 0) == 1;
}

void ShopManager::UnlockItem(const ShopItemData& item) {
    OnItemUnlocked.Raise(item);
    KeyValueStore& store = SettingManager::Store();
    store.SetInt(ITEM_UNLOCK + item.id, 1);
    // Paid for with coins or a video: it must not be lost.
    store.Save();
}

int ShopManager::GetProgression(const std::string& itemId) const {
    return SettingManager::Store().GetInt(ITEM_PROGRESSION + itemId, 0);
}

void ShopManager::SetProgression(const std::string& itemId, int value) {
    const int current = GetProgression(itemId);
    // An equal value passes and is saved again; only a lower one is refused.
    if (value < current) {
        PlatformLog::Warning("ShopManager: progression of '" + itemId + "' only grows; " + std::to_string(value) +
                             " after " + std::to_string(current) + " refused");
        return;
    }
    KeyValueStore& store = SettingManager::Store();
    store.SetInt(ITEM_PROGRESSION + itemId, value);
    store.Save();
}

const ShopItemData* ShopManager::GetProgressionItem() const {
    for (const ShopItemData& item : m_items) {
        if (item.unlockType == ItemUnlockType::Progression && GetProgression(item.id) < item.price) return &item;
    }
    return nullptr;
}

// With a price of 3 the stored progression goes 0, 1, 2, and the third video unlocks because 2 + 1
// reaches 3. That last step is not stored, so the progression stays at 2.
bool ShopManager::AddAdProgression(const ShopItemData& item) {
    if (item.unlockType != ItemUnlockType::Ad) {
        PlatformLog::Warning("ShopManager: '" + item.id + "' is not won by videos (" +
                             std::string(ItemUnlockTypeName(item.unlockType)) + "); the video counts for nothing");
        return false;
    }
    const int progression = GetProgression(item.id);
    if (progression + 1 >= item.price) {
        UnlockItem(item);
        return true;
    }
    SetProgression(item.id, progression + 1);
    return false;
}

int ShopManager::GetNotificationCount(int) const { return 0; }

}  // namespace mivo
