#pragma once
// The player's coin balance, kept in the key-value store ("currency.Coin") and
// saved at once on every change: a coin earned is never lost to a crash or a kill.
//
// One per engine, on an app-wide object kept across scene loads; it provides
// itself in the engine's service registry, so Instance() finds it while it lives.
// The splash scene calls Initialize() in its Currency step; every other
// operation initialises first when that has not happened yet.
//
// Paying out a song (the result screen):
//     CurrencyManager* coins = CurrencyManager::Instance();
//     const int before = coins->GetCurrencyValue(CurrencyType::Coin);
//     coins->AddCurrency(CurrencyType::Coin, score, false);  // stored, no display told
//     ... display.SetValue(before + counted) while counting ...
//     coins->UpdateCurrency(CurrencyType::Coin);              // every display shows the balance
//
// The balance is a 32-bit signed number: an add that would pass its maximum
// stops there (one Warning naming the currency), a negative amount is refused
// (one Warning), so the balance never wraps round to a debt. A stored debt, text
// or fraction (a damaged or hand-edited store) counts as 0, with one Warning.
//
// Main thread only (it writes the store).

#include <map>

#include "economy/currency_type.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace mivo {

class KeyValueStore;

class CurrencyManager : public Component {
public:
    static constexpr const char* KEY_CURRENCY = "currency.";

    // The live one of the running engine, or null.
    static CurrencyManager* Instance();

    // A balance was announced: the currency and its new balance. Raised by
    // UpdateCurrency / UpdateAll, by SpendCurrency, and by AddCurrency with update.
    static inline Event<CurrencyType, int> onValueUpdate;

    // Reads every currency's balance from the store; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    int GetCurrencyValue(CurrencyType type);
    // Adds and saves at once; announces the new balance only when `update`.
    void AddCurrency(CurrencyType type, int amount, bool update);
    // False, and nothing changes, when the balance is below `amount`; otherwise
    // subtracts, saves, announces and answers true.
    bool SpendCurrency(CurrencyType type, int amount);
    // Announces the current balance of one currency / of every currency.
    void UpdateCurrency(CurrencyType type);
    void UpdateAll();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    KeyValueStore& Store() const;
    void Store(CurrencyType type, int value);

    std::map<CurrencyType, int> m_data;
    bool m_initialized = false;
    Subscription m_provided;
};

}  // namespace mivo
