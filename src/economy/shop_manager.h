#pragma once
// The cat characters: the packaged list, which are unlocked, which one each cat
// wears, and how far the player has come towards the characters won by playing
// or by rewarded videos.
//
// One per engine, on an app-wide object kept across scene loads; it provides
// itself in the engine's service registry, so Instance() finds it while it lives.
// The splash scene calls Initialize() in its Shop step.
//
// Store keys: "itemUnlocked." + id (1 = unlocked) and "itemProgression." + id
// (videos watched or songs completed towards it), both saved at once. The worn
// characters are the settings LeftCharacter and RightCharacter (item ids); their
// defaults are the ids of the first two items, and an id no item has (a character
// taken out of the list) falls back to them.
//
// A missing or unreadable list: one Error line "Can not load Shop Item Data", an
// empty shop, no worn characters (the cats keep their own look); nothing else
// changes and the game plays on.
//
// Unlock rules by kind, applied by the shop and the result screen:
//   Free         always unlocked.
//   Currency     SpendCurrency(Coin, price), then UnlockItem.
//   Ad           each rewarded video adds 1 to the progression; the one that
//                would bring it to the price unlocks instead (AddAdProgression).
//   Progression  each completed song adds 1 (through ProgressionItem); at the
//                price one rewarded video unlocks it.
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "economy/shop_item_data.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class ShopManager : public Component {
public:
    static constexpr const char* ITEM_UNLOCK = "itemUnlocked.";
    static constexpr const char* ITEM_PROGRESSION = "itemProgression.";

    // The live one of the running engine, or null.
    static ShopManager* Instance();

    // Raised by UnlockItem before the flag is written (the skin panel rebuilds).
    static inline Event<const ShopItemData&> OnItemUnlocked;

    // Loads the list, sets the characters' defaults and resolves the worn ones.
    // A second call does nothing.
    void Initialize();
    // The same from a list already read (tests, tools); none: the list is missing.
    void Initialize(std::optional<std::vector<ShopItemData>> items);
    bool IsInitialized() const { return m_initialized; }

    const std::vector<ShopItemData>& GetShopItemData() const { return m_items; }
    // The first item with that id, or null.
    const ShopItemData* GetItemDataById(const std::string& id) const;

    // The character the left (true) or right cat wears; null without a list.
    const ShopItemData* GetCurrentCharacter(bool isLeft) const;
    // Wears it and stores its id in LeftCharacter / RightCharacter.
    void SetCurrentCharacter(const ShopItemData& item, bool isLeft);

    // The unlocked items of that type, in list order.
    std::vector<ShopItemData> GetUnlockedItems(ListItemType itemType) const;
    // UnlockAllItems is on, or the item is Free, or its flag is stored.
    bool IsItemUnlocked(const ShopItemData& item) const;
    // Raises OnItemUnlocked, then stores the flag and saves.
    void UnlockItem(const ShopItemData& item);

    int GetProgression(const std::string& itemId) const;
    // Stores and saves. Progression only grows: a lower value is refused (Warning).
    void SetProgression(const std::string& itemId, int value);
    // The first Progression item whose progression is below its price, or null.
    // Unlock flags (and UnlockAllItems) do not count: songs earn towards it until
    // the price is reached, unlocked or not.
    const ShopItemData* GetProgressionItem() const;

    // One granted rewarded video towards an Ad item: adds 1, or unlocks it when
    // that brings it to the price. Answers true when it unlocked the item.
    bool AddAdProgression(const ShopItemData& item);

    // No badges for the shop: always 0.
    int GetNotificationCount(int notificationType) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolveWornCharacters();
    std::optional<std::size_t> IndexOf(const std::string& id) const;

    std::vector<ShopItemData> m_items;
    // Indexes into m_items; none without a list.
    std::optional<std::size_t> m_left;
    std::optional<std::size_t> m_right;
    bool m_initialized = false;
    Subscription m_provided;
};

}  // namespace mivo
